#include "listingtexts.h"

#include "bytescan.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

using bytescan::WordSize;

constexpr qsizetype MinTextRoom = qsizetype(1) << 12;
constexpr char UpperDigits[] = "0123456789ABCDEF";
constexpr char LowerDigits[] = "0123456789abcdef";

enum class Letters { None, Upper, Lower, Invalid };

// What eight characters are as hexadecimal digits, and their values, one per byte; the word
// holds the first character in its low byte.
Letters digitValues(quint64 word, quint64 &values)
{
    const bytescan::HexWord hex = bytescan::hexWord(word);
    if (!hex.valid || (hex.upper && hex.lower))
        return Letters::Invalid;
    values = hex.values;
    return hex.upper ? Letters::Upper : hex.lower ? Letters::Lower : Letters::None;
}

// Eight digit values, one per byte in text order, as four bytes of two digits each, the first
// digit in the high half.
quint32 pairUp(quint64 values)
{
    quint64 pairs = ((values << 4) | (values >> 8)) & 0x00FF00FF00FF00FF;
    pairs = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFF;
    return quint32(pairs | (pairs >> 16));
}

// The ends of a record are a few bytes, where a library call costs more than the compare.
bool sameBytes(const char *at, QByteArrayView expected)
{
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (at[i] != expected[i])
            return false;
    }
    return true;
}

} // namespace

void RawTexts::append(QByteArrayView text)
{
    if (m_width == NoRowsYet)
        m_width = text.size();
    else if (m_width != text.size() && m_width != VariableWidth)
        recordOffsets();
    if (m_width == VariableWidth)
        m_offsets.push(m_used);
    if (m_votes == 0)
        m_commonLength = text.size();
    m_votes += m_commonLength == text.size() ? 1 : -1;
    makeRoom(text.size());
    bytescan::copyShort(m_text.data() + m_used, text.data(), text.size());
    m_used += text.size();
    ++m_rows;
}

void RawTexts::reserve(qsizetype bytes)
{
    if (bytes > m_text.size())
        m_text.resize(bytes);
}

void RawTexts::squeeze()
{
    m_text.resize(m_used);
    m_text.squeeze();
    m_offsets.pack();
}

QByteArrayView RawTexts::at(qsizetype row) const
{
    if (m_width != VariableWidth)
        return QByteArrayView(m_text.constData() + row * m_width, m_width);
    const qint64 begin = m_offsets.at(row);
    const qint64 end = row + 1 < m_rows ? m_offsets.at(row + 1) : m_used;
    return QByteArrayView(m_text.constData() + begin, end - begin);
}

void RawTexts::makeRoom(qsizetype bytes)
{
    if (m_used + bytes <= m_text.size())
        return;
    // The array grows in place where it can (large blocks are remapped, not copied).
    m_text.resize(std::max({m_used + bytes, 2 * m_text.size(), MinTextRoom}));
}

// The first row of another length: from now on every row's start is kept.
void RawTexts::recordOffsets()
{
    m_offsets.reserve(m_rows + 1);
    for (qsizetype row = 0; row < m_rows; ++row)
        m_offsets.push(row * m_width);
    m_width = VariableWidth;
}

std::optional<PackedTexts> PackedTexts::pack(const RawTexts &raw, QByteArrayView prefix,
                                             QByteArrayView suffix)
{
    PackedTexts packed;
    const qsizetype length = raw.commonLength();
    if (length < prefix.size() + suffix.size())
        prefix = suffix = {};
    packed.m_prefix = prefix.toByteArray();
    packed.m_suffix = suffix.toByteArray();
    packed.m_middleLength = length - prefix.size() - suffix.size();
    packed.m_bytesPerRow = (packed.m_middleLength + 1) / 2;
    packed.m_nibbles.resize(raw.size() * packed.m_bytesPerRow);

    uchar *to = reinterpret_cast<uchar *>(packed.m_nibbles.data());
    qsizetype packedRows = 0;
    for (qsizetype row = 0; row < raw.size(); ++row) {
        const QByteArrayView text = raw.at(row);
        if (text.size() == length && sameBytes(text.data(), prefix) &&
            sameBytes(text.data() + length - suffix.size(), suffix) &&
            packed.packMiddle(text.sliced(prefix.size(), packed.m_middleLength), to)) {
            to += packed.m_bytesPerRow;
            ++packedRows;
        } else {
            packed.m_otherRows.push_back(quint32(row));
            packed.m_others.append(text);
        }
    }
    if (2 * packedRows < raw.size())
        return std::nullopt;
    packed.m_nibbles.resize(packedRows * packed.m_bytesPerRow);
    packed.m_nibbles.squeeze();
    packed.m_otherRows.shrink_to_fit();
    packed.m_others.squeeze();
    return packed;
}

// Writes the digits of `middle` to `to`, two to a byte; false when they are no hexadecimal
// digits of the texts' letter case (which the first letter met settles).
bool PackedTexts::packMiddle(QByteArrayView middle, uchar *to)
{
    const auto take = [this](quint64 word, quint64 &values) {
        const Letters letters = digitValues(word, values);
        if (letters == Letters::Invalid)
            return false;
        if (letters == Letters::None)
            return true;
        const LetterCase met = letters == Letters::Upper ? LetterCase::Upper : LetterCase::Lower;
        if (m_case == LetterCase::Undecided)
            m_case = met;
        return m_case == met;
    };
    const char *from = middle.data();
    qsizetype i = 0;
    quint64 values = 0;
    for (; i + WordSize <= middle.size(); i += WordSize) {
        if (!take(qFromLittleEndian<quint64>(from + i), values))
            return false;
        qToLittleEndian(pairUp(values), to + i / 2);
    }
    if (i == middle.size())
        return true;
    // The rest, filled up with '0' digits.
    char tail[WordSize];
    std::memset(tail, '0', sizeof tail);
    std::memcpy(tail, from + i, size_t(middle.size() - i));
    if (!take(qFromLittleEndian<quint64>(tail), values))
        return false;
    uchar pairs[sizeof(quint32)];
    qToLittleEndian(pairUp(values), pairs);
    std::memcpy(to + i / 2, pairs, size_t((middle.size() - i + 1) / 2));
    return true;
}

QByteArray PackedTexts::at(qsizetype row) const
{
    const auto other = std::lower_bound(m_otherRows.begin(), m_otherRows.end(), quint32(row));
    if (other != m_otherRows.end() && *other == quint32(row))
        return m_others.at(other - m_otherRows.begin()).toByteArray();
    const qsizetype index = row - (other - m_otherRows.begin());
    const uchar *from =
        reinterpret_cast<const uchar *>(m_nibbles.constData()) + index * m_bytesPerRow;
    const char *digits = m_case == LetterCase::Lower ? LowerDigits : UpperDigits;
    QByteArray text(m_prefix.size() + m_middleLength + m_suffix.size(), Qt::Uninitialized);
    char *at = text.data();
    std::memcpy(at, m_prefix.constData(), size_t(m_prefix.size()));
    at += m_prefix.size();
    for (qsizetype i = 0; i < m_middleLength; ++i)
        at[i] = digits[(i % 2 == 0 ? from[i / 2] >> 4 : from[i / 2]) & 0x0F];
    std::memcpy(at + m_middleLength, m_suffix.constData(), size_t(m_suffix.size()));
    return text;
}

} // namespace quorvel
