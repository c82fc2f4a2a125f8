#include "listing/listingtexts.h"

#include "input/bytescan.h"
#include "kernels/dispatch.h"
#include "listing/prefault.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

using bytescan::WordSize;

constexpr qsizetype MinTextRoom = qsizetype(1) << 12;
constexpr char UpperDigits[] = "0123456789ABCDEF";
constexpr char LowerDigits[] = "0123456789abcdef";

// The digits packed a block at a time, by the texts' kernel set.
constexpr qsizetype PackBlock = 16;

// The ends of a record are a few bytes, where a library call costs more than the compare.
bool sameBytes(const char *at, QByteArrayView expected)
{
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (at[i] != expected[i])
            return false;
    }
    return true;
}

// An end of at most a word, as the bytes of the word that holds it where a text's first (or, for
// a suffix, last) word is loaded, and the mask of those bytes.
PackedTexts::EndWord endWord(QByteArrayView end, bool atTheEnd)
{
    if (end.size() > WordSize)
        return {0, 0, false};
    char bytes[WordSize] = {};
    char mask[WordSize] = {};
    const qsizetype from = atTheEnd ? WordSize - end.size() : 0;
    // An empty view may have no data at all, which memcpy must not be given.
    if (!end.isEmpty()) {
        std::memcpy(bytes + from, end.data(), size_t(end.size()));
        std::memset(mask + from, '\xFF', size_t(end.size()));
    }
    return {qFromUnaligned<quint64>(bytes), qFromUnaligned<quint64>(mask), true};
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
    m_lengths.add(text.size());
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

PackedTexts::PackedTexts(qsizetype length, QByteArrayView prefix, QByteArrayView suffix,
                         KernelSet kernels)
    : m_kernels(kernels)
{
    if (length < prefix.size() + suffix.size())
        prefix = suffix = {};
    m_prefix = prefix.toByteArray();
    m_suffix = suffix.toByteArray();
    m_length = length;
    m_middleLength = length - prefix.size() - suffix.size();
    m_bytesPerRow = (m_middleLength + 1) / 2;
    if (length >= WordSize) {
        m_prefixWord = endWord(prefix, false);
        m_suffixWord = endWord(suffix, true);
    }
}

bool PackedTexts::hasEnds(QByteArrayView text) const
{
    if (m_prefixWord.usable && m_suffixWord.usable) {
        const char *const data = text.data();
        // Both ends in one test without a branch between them.
        const quint64 prefixDiffers =
            (qFromUnaligned<quint64>(data) & m_prefixWord.mask) ^ m_prefixWord.bytes;
        const quint64 suffixDiffers =
            (qFromUnaligned<quint64>(data + text.size() - WordSize) & m_suffixWord.mask) ^
            m_suffixWord.bytes;
        return (prefixDiffers | suffixDiffers) == 0;
    }
    return sameBytes(text.data(), m_prefix) &&
           sameBytes(text.data() + text.size() - m_suffix.size(), m_suffix);
}

// Packs a row of the packed length and ends to `to`; false when it is no such row.
template<class Kernels> inline bool PackedTexts::packRowWith(QByteArrayView text, uchar *to)
{
    if (text.size() != m_length || !hasEnds(text))
        return false;
    const char *const middle = text.data() + m_prefix.size();
    if (m_middleLength == DecimalBlock && Kernels::packDecimalBlock(middle, to))
        return true;
    return packMiddle<Kernels>(QByteArrayView(middle, m_middleLength), to);
}

inline bool PackedTexts::packRow(QByteArrayView text, uchar *to)
{
    return kernels::withKernels(m_kernels,
                                [&](auto set) { return packRowWith<decltype(set)>(text, to); });
}

std::optional<PackedTexts> PackedTexts::pack(const RawTexts &raw, QByteArrayView prefix,
                                             QByteArrayView suffix, KernelSet kernels)
{
    PackedTexts packed(raw.commonLength(), prefix, suffix, kernels);
    // Room for every row, so that the pass needs no checks for it.
    packed.reserve(raw.size());
    uchar *const nibbles = reinterpret_cast<uchar *>(packed.m_nibbles.data());
    for (qsizetype row = 0; row < raw.size(); ++row) {
        const QByteArrayView text = raw.at(row);
        if (packed.packRow(text, nibbles + packed.m_nibblesUsed)) {
            packed.m_nibblesUsed += packed.m_bytesPerRow;
        } else {
            packed.m_otherRows.push_back(quint32(row));
            packed.m_others.append(text);
        }
    }
    packed.m_rows = raw.size();
    if (2 * packed.packedRows() < packed.size())
        return std::nullopt;
    packed.squeeze();
    return packed;
}

// Nearly every row is packed; the others are kept out of this path, so that it stays short.
void PackedTexts::append(QByteArrayView text)
{
    if (m_nibblesUsed + m_bytesPerRow > m_nibbles.size())
        makeRoom();
    if (packRow(text, reinterpret_cast<uchar *>(m_nibbles.data()) + m_nibblesUsed)) {
        m_nibblesUsed += m_bytesPerRow;
        ++m_rows;
        return;
    }
    appendOther(text);
}

Q_NEVER_INLINE void PackedTexts::appendOther(QByteArrayView text)
{
    m_otherRows.push_back(quint32(m_rows));
    m_others.append(text);
    ++m_rows;
}

void PackedTexts::reserve(qsizetype rows)
{
    if (rows * m_bytesPerRow > m_nibbles.size())
        growTo(rows * m_bytesPerRow);
}

// The room for the rows to come is written row after row, and a listing keeps it: its pages are
// made present at once.
void PackedTexts::growTo(qsizetype bytes)
{
    m_nibbles.resize(bytes);
    m_nibbleData = m_nibbles.data();
    prefault(m_nibbles.data() + m_nibblesUsed, m_nibbles.size() - m_nibblesUsed);
}

void PackedTexts::makeRoom()
{
    if (m_nibblesUsed + m_bytesPerRow <= m_nibbles.size())
        return;
    growTo(std::max({m_nibblesUsed + m_bytesPerRow, 2 * m_nibbles.size(), MinTextRoom}));
}

uchar *PackedTexts::rowRoom(qsizetype rows)
{
    const qsizetype needed = m_nibblesUsed + rows * m_bytesPerRow;
    if (needed > m_nibbles.size())
        growTo(std::max({needed, 2 * m_nibbles.size(), MinTextRoom}));
    return reinterpret_cast<uchar *>(m_nibbles.data()) + m_nibblesUsed;
}

void PackedTexts::squeeze()
{
    m_nibbles.resize(m_nibblesUsed);
    m_nibbles.squeeze();
    m_nibbleData = nullptr; // nothing is added once squeezed
    m_otherRows.shrink_to_fit();
    m_others.squeeze();
}

// Writes the digits of `middle` to `to`, two to a byte; false when they are no hexadecimal
// digits of the texts' letter case (which the first letter met settles).
template<class Kernels> bool PackedTexts::packMiddle(QByteArrayView middle, uchar *to)
{
    const char *from = middle.data();
    const qsizetype size = middle.size();
    bool upper = false;
    bool lower = false;
    qsizetype i = 0;
    const auto packBlock = [&](qsizetype at) {
        return Kernels::packDecimalBlock(from + at, to + at / 2) ||
               Kernels::packHexBlock(from + at, to + at / 2, upper, lower);
    };
    for (; i + PackBlock <= size; i += PackBlock) {
        if (!packBlock(i))
            return false;
    }
    // A rest after a whole block, at an even distance from the end, in one block that overlaps
    // the one before it (20 digits: those of a K560 record's middle).
    if (i < size && size > PackBlock && (size - PackBlock) % 2 == 0) {
        if (!packBlock(size - PackBlock))
            return false;
        i = size;
    }
    quint64 values = 0;
    const auto take = [&](quint64 word) {
        const bytescan::HexWord hex = bytescan::hexWord(word);
        upper |= hex.upper;
        lower |= hex.lower;
        values = hex.values;
        return hex.valid;
    };
    for (; i + WordSize <= size; i += WordSize) {
        if (!take(qFromLittleEndian<quint64>(from + i)))
            return false;
        qToLittleEndian(bytescan::pairUp(values), to + i / 2);
    }
    if (i < size) {
        // The rest, filled up with '0' digits.
        char tail[WordSize];
        std::memset(tail, '0', sizeof tail);
        std::memcpy(tail, from + i, size_t(size - i));
        if (!take(qFromLittleEndian<quint64>(tail)))
            return false;
        uchar pairs[sizeof(quint32)];
        qToLittleEndian(bytescan::pairUp(values), pairs);
        std::memcpy(to + i / 2, pairs, size_t((size - i + 1) / 2));
    }
    return takesLetters(upper, lower);
}

QByteArray PackedTexts::at(qsizetype row) const
{
    QByteArray text;
    textInto(row, text);
    return text;
}

void PackedTexts::textInto(qsizetype row, QByteArray &text) const
{
    const auto other = std::lower_bound(m_otherRows.begin(), m_otherRows.end(), quint32(row));
    if (other != m_otherRows.end() && *other == quint32(row)) {
        const QByteArrayView kept = m_others.at(other - m_otherRows.begin());
        text.resize(kept.size());
        std::memcpy(text.data(), kept.data(), size_t(kept.size()));
        return;
    }
    const qsizetype index = row - (other - m_otherRows.begin());
    const uchar *from =
        reinterpret_cast<const uchar *>(m_nibbles.constData()) + index * m_bytesPerRow;
    const char *digits = m_case == LetterCase::Lower ? LowerDigits : UpperDigits;
    text.resize(m_prefix.size() + m_middleLength + m_suffix.size());
    char *at = text.data();
    std::memcpy(at, m_prefix.constData(), size_t(m_prefix.size()));
    at += m_prefix.size();
    for (qsizetype i = 0; i < m_middleLength; ++i)
        at[i] = digits[(i % 2 == 0 ? from[i / 2] >> 4 : from[i / 2]) & 0x0F];
    std::memcpy(at + m_middleLength, m_suffix.constData(), size_t(m_suffix.size()));
}

bool PackedTexts::packsAlike(const PackedTexts &other) const
{
    const bool casesAgree = m_case == other.m_case || m_case == LetterCase::Undecided ||
                            other.m_case == LetterCase::Undecided;
    return casesAgree && m_length == other.m_length && m_middleLength % 2 == 0 &&
           m_prefix == other.m_prefix && m_suffix == other.m_suffix;
}

const uchar *PackedTexts::packedRows(qsizetype row, qsizetype count) const
{
    const auto other = std::lower_bound(m_otherRows.begin(), m_otherRows.end(), quint32(row));
    if (other != m_otherRows.end() && *other < quint64(row + count))
        return nullptr;
    const qsizetype before = other - m_otherRows.begin(); // rows kept as they were
    return reinterpret_cast<const uchar *>(m_nibbles.constData()) + (row - before) * m_bytesPerRow;
}

} // namespace quorvel
