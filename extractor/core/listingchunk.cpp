#include "listingchunk.h"

#include "bytescan.h"

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

constexpr int LowBits = 32;
constexpr qint64 LowMask = 0xFFFFFFFF;
constexpr qsizetype MinTextRoom = qsizetype(1) << 12;

} // namespace

void ListingChunk::MonotonicColumn::push(qint64 value)
{
    Q_ASSERT(value >= m_last && m_packing == Packing::None);
    if (m_size == 0)
        m_first = value;
    else
        m_countsUp = m_countsUp && value == m_last + 1;
    m_last = value;
    const qint64 high = value >> LowBits;
    while (qint64(m_highSteps.size()) < high)
        m_highSteps.push_back(m_size);
    m_low.push_back(quint32(value & LowMask));
    ++m_size;
}

qint64 ListingChunk::MonotonicColumn::at(qsizetype row) const
{
    switch (m_packing) {
    case Packing::CountingUp:
        return m_first + row;
    case Packing::ShortSteps:
        return m_first + m_shortSteps[size_t(row)];
    case Packing::None:
        break;
    }
    const auto high =
        std::upper_bound(m_highSteps.begin(), m_highSteps.end(), row) - m_highSteps.begin();
    return (qint64(high) << LowBits) | m_low[size_t(row)];
}

void ListingChunk::MonotonicColumn::pack()
{
    if (m_packing != Packing::None || m_size == 0)
        return;
    if (m_countsUp) {
        m_packing = Packing::CountingUp;
    } else if (m_last - m_first <= std::numeric_limits<quint16>::max()) {
        m_shortSteps.resize(size_t(m_size));
        for (qsizetype row = 0; row < m_size; ++row)
            m_shortSteps[size_t(row)] = quint16(at(row) - m_first);
        m_packing = Packing::ShortSteps;
    } else {
        return;
    }
    std::vector<quint32>().swap(m_low);
    std::vector<qsizetype>().swap(m_highSteps);
}

void ListingChunk::append(qint64 lineNumber, QByteArrayView text)
{
    if (m_width == NoRowsYet)
        m_width = text.size();
    else if (m_width != text.size() && m_width != VariableWidth)
        recordOffsets();
    if (m_width == VariableWidth)
        m_offsets.push(m_textSize);
    m_lines.push(lineNumber);
    makeTextRoom(text.size());
    bytescan::copyShort(m_text.data() + m_textSize, text.data(), text.size());
    m_textSize += text.size();
}

void ListingChunk::reserveText(qsizetype bytes)
{
    if (bytes > m_text.size())
        m_text.resize(bytes);
}

void ListingChunk::squeeze()
{
    m_text.resize(m_textSize);
    m_text.squeeze();
    m_lines.pack();
    m_offsets.pack();
}

QByteArrayView ListingChunk::textAt(qsizetype row) const
{
    if (m_width != VariableWidth)
        return QByteArrayView(m_text.constData() + row * m_width, m_width);
    const qint64 begin = m_offsets.at(row);
    const qint64 end = row + 1 < size() ? m_offsets.at(row + 1) : m_textSize;
    return QByteArrayView(m_text.constData() + begin, end - begin);
}

void ListingChunk::makeTextRoom(qsizetype bytes)
{
    if (m_textSize + bytes <= m_text.size())
        return;
    // The array grows in place where it can (large blocks are remapped, not copied).
    m_text.resize(std::max({m_textSize + bytes, 2 * m_text.size(), MinTextRoom}));
}

// The first row of another length: from now on every row's start is kept.
void ListingChunk::recordOffsets()
{
    m_offsets.reserve(size() + 1);
    for (qsizetype row = 0; row < size(); ++row)
        m_offsets.push(row * m_width);
    m_width = VariableWidth;
}

} // namespace quorvel
