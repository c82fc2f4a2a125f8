#pragma once

#include <QtGlobal>

#include <vector>

namespace quorvel {

// A non-decreasing sequence of 64-bit numbers (line numbers, text offsets), held as small as its
// shape allows while it is pushed, so that a long column is never held wide and packed later:
// - counting up by one (the lines of standard data): only its first and last value;
// - blocks of 64 rows whose values lie within 255 of the block's first (the line numbers of
//   records, several to a line): the block's first value and one byte per row;
// - otherwise every row's low 32 bits plus the rows where the high part steps up (almost always
//   none). pack() makes these two bytes per row where the values lie within 65535 of the first,
//   or of their block's first.
// A column moves from one form to the next only, converting what it holds, when a value does not
// fit the present one.
class MonotonicColumn
{
public:
    void push(qint64 value)
    {
        if (!pushShort(value))
            pushOtherwise(value);
    }
    // push()'s shortest way alone, inline and small enough for callers to be inlined in turn: a
    // further row of the present byte block. false, and nothing pushed, where that way is not
    // open. A listing pushes one value per row.
    bool pushShort(qint64 value)
    {
        Q_ASSERT(!m_packed && (m_size == 0 || value >= m_last));
        if (m_size >= m_blockEnd || quint64(value - m_blockStart) > MaxByteStep)
            return false;
        m_byteSteps[size_t(m_size)] = quint8(value - m_blockStart);
        m_last = value;
        ++m_size;
        return true;
    }
    // The values first, first + 1, ... first + count - 1.
    void pushRun(qint64 first, qsizetype count);
    qint64 at(qsizetype row) const;
    qsizetype size() const { return m_size; }
    // Room for this many rows in whichever form holds them.
    void reserve(qsizetype rows);
    // Nothing is pushed afterwards.
    void pack();

private:
    enum class Form { CountingUp, ByteBlocks, Wide, ShortSteps, ShortBlocks };
    static constexpr qsizetype BlockRows = 64;
    static constexpr qint64 MaxByteStep = 255;
    static constexpr int LowBits = 32;

    void pushOtherwise(qint64 value);
    void holdCountedAsByteBlocks();
    void startByteBlock(qint64 value);
    void holdByteBlocksAsWide();
    void pushWide(qint64 value);
    qint64 wideAt(qsizetype row) const;
    bool packShortBlocks();

    std::vector<qint64> m_blockFirst; // byte or short blocks: each block's first value
    // Byte blocks: each row's step from its block's first. Sized to room for the present block's
    // rows at least (so that a row is written without a test for room) up to pack().
    std::vector<quint8> m_byteSteps;
    std::vector<quint16> m_shortSteps;  // from the first value, or from the block's first
    std::vector<quint32> m_low;         // wide: each row's low 32 bits
    std::vector<qsizetype> m_highSteps; // wide: the rows where the high part steps up
    qint64 m_blockStart = 0;            // byte blocks: the present block's first value
    qsizetype m_blockEnd = 0;           // byte blocks: the row after the present block; otherwise 0
    qint64 m_first = 0;
    qint64 m_last = 0;
    qsizetype m_size = 0;
    qsizetype m_reservedRows = 0;
    Form m_form = Form::CountingUp;
    bool m_packed = false;
};

} // namespace quorvel
