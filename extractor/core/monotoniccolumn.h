#pragma once

#include <QtGlobal>

#include <vector>

namespace quorvel {

// A non-decreasing sequence of 64-bit numbers (line numbers, text offsets). While it counts up by
// one it is only its first and last value; once it does not, it is stored as its low 32 bits
// plus the rows where the high part steps up (almost always none). Once complete it is packed as
// small as its shape allows:
// - counting up by one (the lines of standard data): nothing per row;
// - blocks of rows whose values lie within 255 of the block's first: one byte per row;
// - values within 65535 of the first, or blocks within 65535 of theirs: two bytes per row.
class MonotonicColumn
{
public:
    void push(qint64 value)
    {
        // Stored values whose high part stays (all but a few of a stored column's) take the
        // short way, inline: a listing pushes one per row.
        if (!m_countsUp && (value >> LowBits) == (m_last >> LowBits)) {
            Q_ASSERT(value >= m_last && m_packing == Packing::None);
            m_last = value;
            m_low.push_back(quint32(value));
            ++m_size;
            return;
        }
        pushOtherwise(value);
    }
    // The values first, first + 1, ... first + count - 1.
    void pushRun(qint64 first, qsizetype count);
    qint64 at(qsizetype row) const;
    qsizetype size() const { return m_size; }
    void reserve(qsizetype rows) { m_low.reserve(size_t(rows)); }
    // Nothing is pushed afterwards.
    void pack();

private:
    enum class Packing { None, CountingUp, ByteBlocks, ShortSteps, ShortBlocks };
    static constexpr int LowBits = 32;

    void pushOtherwise(qint64 value);

    qint64 unpackedAt(qsizetype row) const;
    void store(qint64 value);
    void storeCountedValues();
    template<typename Step> bool packBlocks(std::vector<Step> &steps);
    template<typename Step> qint64 blockAt(const std::vector<Step> &steps, qsizetype row) const;

    std::vector<quint32> m_low;
    std::vector<qsizetype> m_highSteps;
    std::vector<qint64> m_blockFirst;
    std::vector<quint8> m_byteSteps;
    std::vector<quint16> m_shortSteps;
    qint64 m_first = 0;
    qint64 m_last = 0;
    qsizetype m_size = 0;
    bool m_countsUp = true; // and nothing is stored
    Packing m_packing = Packing::None;
};

} // namespace quorvel
