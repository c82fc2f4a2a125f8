#include "listing/monotoniccolumn.h"

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

constexpr qint64 LowMask = 0xFFFFFFFF;
constexpr qint64 MaxShortStep = std::numeric_limits<quint16>::max();

template<typename T> void release(std::vector<T> &v)
{
    std::vector<T>().swap(v);
}

// Rows may have been reserved beyond what a vector has to hold now.
template<typename T> void reserveFor(std::vector<T> &v, qsizetype rows, qsizetype reservedRows)
{
    v.reserve(size_t(std::max(rows, reservedRows)));
}

} // namespace

void MonotonicColumn::pushOtherwise(qint64 value)
{
    if (m_form == Form::Wide && (value >> LowBits) == (m_last >> LowBits)) {
        m_low.push_back(quint32(value));
        m_last = value;
        ++m_size;
        return;
    }
    if (m_size == 0) {
        m_first = m_last = value;
        m_size = 1;
        return;
    }
    if (m_form == Form::CountingUp) {
        if (value == m_last + 1) {
            m_last = value;
            ++m_size;
            return;
        }
        holdCountedAsByteBlocks();
    }
    if (m_form == Form::ByteBlocks) {
        if (m_size == m_blockEnd) {
            startByteBlock(value);
            return;
        }
        if (value - m_blockStart <= MaxByteStep) {
            m_byteSteps[size_t(m_size)] = quint8(value - m_blockStart);
            m_last = value;
            ++m_size;
            return;
        }
        holdByteBlocksAsWide();
    }
    pushWide(value);
}

void MonotonicColumn::startByteBlock(qint64 value)
{
    m_blockFirst.push_back(value);
    m_blockStart = value;
    m_blockEnd = m_size + BlockRows;
    if (qsizetype(m_byteSteps.size()) < m_blockEnd)
        m_byteSteps.resize(size_t(std::max(m_blockEnd, 2 * m_size)));
    m_byteSteps[size_t(m_size)] = 0;
    m_last = value;
    ++m_size;
}

void MonotonicColumn::pushRun(qint64 first, qsizetype count)
{
    if (count > 0 && m_form == Form::CountingUp && (m_size == 0 || first == m_last + 1)) {
        if (m_size == 0)
            m_first = first;
        m_last = first + count - 1;
        m_size += count;
        return;
    }
    for (qsizetype i = 0; i < count; ++i)
        push(first + i);
}

void MonotonicColumn::reserve(qsizetype rows)
{
    m_reservedRows = rows;
    if (m_form == Form::ByteBlocks) {
        if (rows > qsizetype(m_byteSteps.size()))
            m_byteSteps.resize(size_t(rows));
        m_blockFirst.reserve(size_t((rows + BlockRows - 1) / BlockRows));
    } else if (m_form == Form::Wide) {
        m_low.reserve(size_t(rows));
    }
}

// The values so far, known only as a count up from the first, as byte blocks: every step from a
// block's first is below BlockRows.
void MonotonicColumn::holdCountedAsByteBlocks()
{
    m_blockEnd = (m_size + BlockRows - 1) / BlockRows * BlockRows;
    const qsizetype rows = std::max(m_blockEnd, m_reservedRows);
    m_byteSteps.resize(size_t(rows));
    m_blockFirst.reserve(size_t((rows + BlockRows - 1) / BlockRows));
    for (qsizetype row = 0; row < m_size; ++row) {
        if (row % BlockRows == 0)
            m_blockFirst.push_back(m_first + row);
        m_byteSteps[size_t(row)] = quint8(row % BlockRows);
    }
    m_blockStart = m_blockFirst.back();
    m_form = Form::ByteBlocks;
}

// The byte blocks so far, one wide value per row.
void MonotonicColumn::holdByteBlocksAsWide()
{
    const qsizetype rows = m_size;
    reserveFor(m_low, rows + 1, m_reservedRows);
    m_size = 0;
    for (qsizetype row = 0; row < rows; ++row)
        pushWide(m_blockFirst[size_t(row / BlockRows)] + m_byteSteps[size_t(row)]);
    release(m_blockFirst);
    release(m_byteSteps);
    m_blockEnd = 0;
    m_form = Form::Wide;
}

void MonotonicColumn::pushWide(qint64 value)
{
    const qint64 high = value >> LowBits;
    while (qint64(m_highSteps.size()) < high)
        m_highSteps.push_back(m_size);
    m_low.push_back(quint32(value & LowMask));
    m_last = value;
    ++m_size;
}

qint64 MonotonicColumn::at(qsizetype row) const
{
    switch (m_form) {
    case Form::CountingUp:
        return m_first + row;
    case Form::ByteBlocks:
        return m_blockFirst[size_t(row / BlockRows)] + m_byteSteps[size_t(row)];
    case Form::Wide:
        return wideAt(row);
    case Form::ShortSteps:
        return m_first + m_shortSteps[size_t(row)];
    case Form::ShortBlocks:
        return m_blockFirst[size_t(row / BlockRows)] + m_shortSteps[size_t(row)];
    }
    Q_UNREACHABLE();
    return 0;
}

qint64 MonotonicColumn::wideAt(qsizetype row) const
{
    if (m_highSteps.empty())
        return m_low[size_t(row)];
    const auto high =
        std::upper_bound(m_highSteps.begin(), m_highSteps.end(), row) - m_highSteps.begin();
    return (qint64(high) << LowBits) | m_low[size_t(row)];
}

// Each block of rows as its first value and every row's step from it, when every step fits.
bool MonotonicColumn::packShortBlocks()
{
    for (qsizetype first = 0; first < m_size; first += BlockRows) {
        const qsizetype last = std::min(first + BlockRows, m_size) - 1;
        if (wideAt(last) - wideAt(first) > MaxShortStep)
            return false;
    }
    m_blockFirst.resize(size_t((m_size + BlockRows - 1) / BlockRows));
    m_shortSteps.resize(size_t(m_size));
    for (qsizetype first = 0; first < m_size; first += BlockRows) {
        const qsizetype end = std::min(first + BlockRows, m_size);
        const qint64 blockFirst = wideAt(first);
        m_blockFirst[size_t(first / BlockRows)] = blockFirst;
        for (qsizetype row = first; row < end; ++row)
            m_shortSteps[size_t(row)] = quint16(wideAt(row) - blockFirst);
    }
    return true;
}

void MonotonicColumn::pack()
{
    if (m_packed)
        return;
    m_packed = true;
    m_blockEnd = 0;
    if (m_form == Form::ByteBlocks) {
        // Room grown or reserved beyond the rows is given back.
        m_blockFirst.shrink_to_fit();
        m_byteSteps.resize(size_t(m_size));
        m_byteSteps.shrink_to_fit();
        return;
    }
    if (m_form != Form::Wide)
        return;
    // Some step of a block does not fit a byte, or the column would be byte blocks.
    if (m_last - m_first <= MaxShortStep) {
        m_shortSteps.resize(size_t(m_size));
        for (qsizetype row = 0; row < m_size; ++row)
            m_shortSteps[size_t(row)] = quint16(wideAt(row) - m_first);
        m_form = Form::ShortSteps;
    } else if (packShortBlocks()) {
        m_form = Form::ShortBlocks;
    } else {
        m_low.shrink_to_fit();
        return;
    }
    release(m_low);
    release(m_highSteps);
}

} // namespace quorvel
