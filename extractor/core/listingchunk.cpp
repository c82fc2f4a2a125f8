#include "listingchunk.h"

namespace quorvel {

void ListingChunk::append(qint64 lineNumber, QByteArrayView text)
{
    Q_ASSERT(!m_packed);
    m_lines.push(lineNumber);
    m_raw.append(text);
}

void ListingChunk::reserveText(qsizetype bytes)
{
    m_raw.reserve(bytes);
}

void ListingChunk::setCommonEnds(QByteArrayView prefix, QByteArrayView suffix)
{
    m_prefix = prefix.toByteArray();
    m_suffix = suffix.toByteArray();
}

void ListingChunk::squeeze()
{
    m_lines.pack();
    if (m_packed)
        return;
    m_packed = PackedTexts::pack(m_raw, m_prefix, m_suffix);
    if (m_packed)
        m_raw = RawTexts();
    else
        m_raw.squeeze();
}

QByteArray ListingChunk::textAt(qsizetype row) const
{
    return m_packed ? m_packed->at(row) : m_raw.at(row).toByteArray();
}

} // namespace quorvel
