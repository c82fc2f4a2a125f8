#include "monotoniccolumn.h"

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

constexpr qint64 LowMask = 0xFFFFFFFF;
constexpr qsizetype BlockRows = 64;

template<typename T> void release(std::vector<T> &v)
{
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<T>().swap(v);
}

} // namespace

void MonotonicColumn::pushOtherwise(qint64 value)
{
    Q_ASSERT((m_size == 0 || value >= m_last) && m_packing == Packing::None);
    if (m_size == 0) {
        m_first = m_last = value;
        m_size = 1;
        return;
    }
    if (m_countsUp) {
        if (value == m_last + 1) {
            m_last = value;
            ++m_size;
            return;
        }
        storeCountedValues();
    }
    m_last = value;
    store(value);
}

void MonotonicColumn::pushRun(qint64 first, qsizetype count)
{
    if (count > 0 && m_countsUp && (m_size == 0 || first == m_last + 1)) {
        if (m_size == 0)
            m_first = first;
        m_last = first + count - 1;
        m_size += count;
        return;
    }
    for (qsizetype i = 0; i < count; ++i)
        push(first + i);
}

void MonotonicColumn::store(qint64 value)
{
    const qint64 high = value >> LowBits;
    while (qint64(m_highSteps.size()) < high)
        m_highSteps.push_back(m_size);
    m_low.push_back(quint32(value & LowMask));
    ++m_size;
}

// The values so far, known only as a count up from the first, stored one by one.
void MonotonicColumn::storeCountedValues()
{
    const qsizetype counted = m_size;
    m_countsUp = false;
    m_size = 0;
    m_low.reserve(size_t(counted));
    for (qsizetype row = 0; row < counted; ++row)
        store(m_first + row);
}

qint64 MonotonicColumn::at(qsizetype row) const
{
    switch (m_packing) {
    case Packing::CountingUp:
        return m_first + row;
    case Packing::ByteBlocks:
        return blockAt(m_byteSteps, row);
    case Packing::ShortSteps:
        return m_first + m_shortSteps[size_t(row)];
    case Packing::ShortBlocks:
        return blockAt(m_shortSteps, row);
    case Packing::None:
        break;
    }
    return unpackedAt(row);
}

qint64 MonotonicColumn::unpackedAt(qsizetype row) const
{
    if (m_countsUp)
        return m_first + row;
    if (m_highSteps.empty())
        return m_low[size_t(row)];
    const auto high =
        std::upper_bound(m_highSteps.begin(), m_highSteps.end(), row) - m_highSteps.begin();
    return (qint64(high) << LowBits) | m_low[size_t(row)];
}

template<typename Step>
qint64 MonotonicColumn::blockAt(const std::vector<Step> &steps, qsizetype row) const
{
    return m_blockFirst[size_t(row / BlockRows)] + steps[size_t(row)];
}

// Each block of rows as its first value and every row's step from it, when every step fits.
template<typename Step> bool MonotonicColumn::packBlocks(std::vector<Step> &steps)
{
    const qint64 limit = std::numeric_limits<Step>::max();
    for (qsizetype first = 0; first < m_size; first += BlockRows) {
        const qsizetype last = std::min(first + BlockRows, m_size) - 1;
        if (unpackedAt(last) - unpackedAt(first) > limit)
            return false;
    }
    m_blockFirst.resize(size_t((m_size + BlockRows - 1) / BlockRows));
    steps.resize(size_t(m_size));
    // Where the high part never steps up, a stored value is its low part.
    const bool lowOnly = !m_countsUp && m_highSteps.empty();
    for (qsizetype first = 0; first < m_size; first += BlockRows) {
        const qsizetype end = std::min(first + BlockRows, m_size);
        const qint64 blockFirst = unpackedAt(first);
        m_blockFirst[size_t(first / BlockRows)] = blockFirst;
        for (qsizetype row = first; row < end; ++row) {
            const qint64 value = lowOnly ? qint64(m_low[size_t(row)]) : unpackedAt(row);
            steps[size_t(row)] = Step(value - blockFirst);
        }
    }
    return true;
}

void MonotonicColumn::pack()
{
    if (m_packing != Packing::None || m_size == 0)
        return;
    if (m_countsUp) {
        m_packing = Packing::CountingUp;
    } else if (packBlocks(m_byteSteps)) {
        m_packing = Packing::ByteBlocks;
    } else if (m_last - m_first <= std::numeric_limits<quint16>::max()) {
        m_shortSteps.resize(size_t(m_size));
        for (qsizetype row = 0; row < m_size; ++row)
            m_shortSteps[size_t(row)] = quint16(unpackedAt(row) - m_first);
        m_packing = Packing::ShortSteps;
    } else if (packBlocks(m_shortSteps)) {
        m_packing = Packing::ShortBlocks;
    } else {
        m_low.shrink_to_fit();
        return;
    }
    release(m_low);
    release(m_highSteps);
}

} // namespace quorvel
