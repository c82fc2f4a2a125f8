#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace quorvel {

// Listing lines held compactly: the texts side by side in one Latin-1 byte array, per row its
// line number in 32 bits and, unless every row has the same length (as records do), where its
// text starts, in 32 bits too. A chunk is plain data, so a worker thread can fill one that the
// listing model adopts later without copying it.
class ListingChunk
{
public:
    // Line numbers never decrease within a chunk.
    void append(qint64 lineNumber, QByteArrayView text);
    void reserveText(qsizetype bytes);
    // Gives back unused room and packs the line numbers once the chunk is complete; nothing is
    // appended afterwards.
    void squeeze();

    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return size() == 0; }
    qint64 lineNumberAt(qsizetype row) const { return m_lines.at(row); }
    QByteArrayView textAt(qsizetype row) const;

private:
    // A non-decreasing 64-bit sequence stored as its low 32 bits, plus the rows where the high
    // part steps up (almost always none). Once complete it can be packed: to nothing when it
    // counts up by one (the lines of standard data), or to 16-bit steps from its first value
    // when they fit (the records of a segment).
    class MonotonicColumn
    {
    public:
        void push(qint64 value);
        qint64 at(qsizetype row) const;
        qsizetype size() const { return m_size; }
        void reserve(qsizetype rows) { m_low.reserve(size_t(rows)); }
        void pack();

    private:
        enum class Packing { None, CountingUp, ShortSteps };

        std::vector<quint32> m_low;
        std::vector<qsizetype> m_highSteps;
        std::vector<quint16> m_shortSteps;
        qint64 m_first = 0;
        qint64 m_last = 0;
        qsizetype m_size = 0;
        bool m_countsUp = true;
        Packing m_packing = Packing::None;
    };

    static constexpr qsizetype NoRowsYet = -1;
    static constexpr qsizetype VariableWidth = -2;

    void makeTextRoom(qsizetype bytes);
    void recordOffsets();

    // Grown by hand in big steps: its size is the room, m_textSize what is used of it.
    QByteArray m_text;
    qsizetype m_textSize = 0;
    qsizetype m_width = NoRowsYet;
    MonotonicColumn m_lines;
    MonotonicColumn m_offsets; // only once rows differ in length
};

} // namespace quorvel
