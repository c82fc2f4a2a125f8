#include "listing/listingchunk.h"

#include "kernels/dispatch.h"

#include <cstring>

namespace quorvel {

void ListingChunk::startFilling(qsizetype length)
{
    m_filling.emplace(length, m_prefix, m_suffix, m_kernels);
    // Half a byte per character of the text expected.
    if (length > 0)
        m_filling->reserve(m_textRoom / length);
}

// Nearly every record takes the first way, where no step calls a function, so that the call of
// this one needs nothing saved and restored around it.
template<class Kernels>
void ListingChunk::appendWithCommonEnds(qint64 lineNumber, QByteArrayView text)
{
    Q_ASSERT(!m_packed && Kernels::Set == m_kernels);
    quint64 packed;
    if (m_filling && m_filling->packsDecimalRow<Kernels>(text, packed) &&
        m_lines.pushShort(lineNumber)) {
        m_lengths.add(text.size());
        m_filling->addPackedRow(packed);
        return;
    }
    appendWithCommonEndsOtherwise(lineNumber, text);
}

#define QUORVEL_INSTANTIATE(Kernels)                                                               \
    template void ListingChunk::appendWithCommonEnds<Kernels>(qint64, QByteArrayView);
QUORVEL_FOR_EACH_KERNEL_SET(QUORVEL_INSTANTIATE)
#undef QUORVEL_INSTANTIATE

Q_NEVER_INLINE void ListingChunk::appendWithCommonEndsOtherwise(qint64 lineNumber,
                                                                QByteArrayView text)
{
    m_lines.push(lineNumber);
    m_lengths.add(text.size());
    if (!m_filling)
        startFilling(text.size());
    m_filling->append(text);
}

PackedTexts *ListingChunk::packedRows(qsizetype length)
{
    Q_ASSERT(!m_packed);
    if (hasCommonEnds())
        return nullptr;
    if (!m_filling)
        startFilling(length);
    return m_filling->length() == length ? &*m_filling : nullptr;
}

void ListingChunk::addPackedRows(qint64 firstLine, qsizetype rows, qsizetype length,
                                 LetterCase letters)
{
    if (rows == 0)
        return;
    m_lines.pushRun(firstLine, rows);
    m_lengths.add(length, rows);
    m_filling->addPackedRows(rows, letters);
}

void ListingChunk::reserveText(qsizetype bytes)
{
    m_textRoom = bytes;
}

void ListingChunk::setKernelSet(KernelSet kernels)
{
    Q_ASSERT(size() == 0);
    m_kernels = kernels;
}

void ListingChunk::setCommonEnds(QByteArrayView prefix, QByteArrayView suffix)
{
    Q_ASSERT(size() == 0);
    m_prefix = prefix.toByteArray();
    m_suffix = suffix.toByteArray();
}

void ListingChunk::squeeze()
{
    m_lines.pack();
    if (m_packed)
        return;
    if (!m_filling) {
        m_packed = PackedTexts::pack(m_raw, m_prefix, m_suffix, m_kernels);
        if (m_packed)
            m_raw = RawTexts();
        else
            m_raw.squeeze();
        return;
    }
    if (m_filling->length() == m_lengths.winner() &&
        2 * m_filling->packedRows() >= m_filling->size()) {
        m_filling->squeeze();
        m_packed = std::move(m_filling);
    } else {
        RawTexts raw;
        for (qsizetype row = 0; row < m_filling->size(); ++row)
            raw.append(m_filling->at(row));
        m_packed = PackedTexts::pack(raw, m_prefix, m_suffix, m_kernels);
        if (!m_packed) {
            raw.squeeze();
            m_raw = std::move(raw);
        }
    }
    m_filling.reset();
}

QByteArray ListingChunk::textAt(qsizetype row) const
{
    if (m_filling)
        return m_filling->at(row);
    return m_packed ? m_packed->at(row) : m_raw.at(row).toByteArray();
}

void ListingChunk::textInto(qsizetype row, QByteArray &text) const
{
    if (m_filling || m_packed) {
        (m_filling ? *m_filling : *m_packed).textInto(row, text);
        return;
    }
    const QByteArrayView raw = m_raw.at(row);
    text.resize(raw.size());
    std::memcpy(text.data(), raw.data(), size_t(raw.size()));
}

bool ListingChunk::sameTexts(qsizetype row, const ListingChunk &other, qsizetype otherRow,
                             qsizetype count) const
{
    const PackedTexts *packed = packedTexts();
    const PackedTexts *otherPacked = other.packedTexts();
    const bool alike = packed && otherPacked && packed->packsAlike(*otherPacked);
    if (alike) {
        // Where no row of either was kept as it was, the rows are compared in one step.
        const uchar *bytes = packed->packedRows(row, count);
        const uchar *otherBytes = otherPacked->packedRows(otherRow, count);
        if (bytes && otherBytes)
            return std::memcmp(bytes, otherBytes, size_t(count * packed->bytesPerRow())) == 0;
    }
    QByteArray text;
    QByteArray otherText;
    for (qsizetype i = 0; i < count; ++i) {
        if (alike) {
            const uchar *bytes = packed->packedRows(row + i);
            const uchar *otherBytes = otherPacked->packedRows(otherRow + i);
            if (bytes && otherBytes) {
                if (std::memcmp(bytes, otherBytes, size_t(packed->bytesPerRow())) != 0)
                    return false;
                continue;
            }
        }
        textInto(row + i, text);
        other.textInto(otherRow + i, otherText);
        if (text != otherText)
            return false;
    }
    return true;
}

} // namespace quorvel
