#pragma once

#include "input/bytescan.h"
#include "listing/listingchunk.h"
#include "output/outputkind.h"
#include "records/errdata.h"
#include "records/recordreach.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <cstring>
#include <vector>

namespace quorvel {

// Where the candidate records of a stretch of lines go. Each is formed (machine prefix, piece,
// suffix) right at the end of the record file's text and checked there: a good one stays, with
// CR LF after it, and is listed; a bad one is set apart, with its line. Forming a record in place
// saves building it elsewhere and copying it. Kernels: the run's kernel set (kernels/).
template<class Kernels> class RecordSink
{
public:
    struct Outputs
    {
        ListingChunk &listing;
        QStringList &badRecords;
        std::vector<qint64> &badRecordLines;
    };

    RecordSink(const KindSettings &settings, QByteArrayView machinePrefix, const Outputs &outputs);

    void reserve(qsizetype bytes);
    // The line that the records added from now on complete.
    void setLineNumber(qint64 lineNumber) { m_lineNumber = lineNumber; }
    void add(QByteArrayView piece, QByteArrayView continuation = {});

    // Nearly every record is made of a piece, or of two parts joined, of one length, which the
    // piece test takes on its own, between ends short enough to be written as words: the usual
    // length, -1 when there is none. Such records take the short ways below, which give exactly
    // what add() gives.
    static constexpr qsizetype UsualReach = recordreach::UsualReach;
    qsizetype usualLength() const { return m_usualLength; }
    // A record of the piece at `piece`, usualLength() long.
    void addUsual(const char *piece);
    // A record of the `split` characters before `headEnd` and the usualLength() - split at `tail`
    // (0 < split <= usualLength()). Reads the UsualReach bytes before headEnd and at `tail`
    // (recordreach.h).
    void addUsualJoined(const char *headEnd, qsizetype split, const char *tail);
    // The good records' text so far; the sink's text is empty afterwards.
    QByteArray takeText();

private:
    static constexpr char LineEnd[] = {'\r', '\n'};
    // A piece of the K340 record length, copied in one move.
    static constexpr qsizetype CommonPieceLength = 16;
    // The ends' first EndWordSize bytes, filled up with zeros, written as one word.
    static constexpr qsizetype EndWordSize = 8;
    struct End
    {
        QByteArray text;
        char word[EndWordSize];
    };
    // The moves of the usual pieces: one or two of Wide bytes.
    static constexpr qsizetype Wide = 16;
    static End endOf(QByteArrayView text);
    static qsizetype usualLengthOf(const PieceTest &test, int recordLength,
                                   QByteArrayView machinePrefix, QByteArrayView suffix);
    static void write(char *&at, const End &end);
    static void moveUsual(char *to, const char *from, qsizetype length);
    char *room();
    void grow();
    void addBad(QByteArrayView record);
    void keepUsual(char *record, bool bad);

    const qint16 m_machineType;
    const PieceTest m_pieceTest;
    const End m_prefix;
    const End m_suffix;
    // Room for any record with its line end, plus the moves that run past it (recordreach.h).
    const qsizetype m_recordRoom;
    const qsizetype m_usualLength;
    Outputs m_outputs;
    QByteArray m_text;          // grown by hand: its size is the room, m_used what is used
    char *m_textData = nullptr; // m_text's bytes, kept to spare its detach test on every record
    qsizetype m_used = 0;
    qint64 m_lineNumber = 0;
};

// An end up to EndWordSize long is written as one word, which may run past it into room that the
// record's next part or its line end then fills.
template<class Kernels> inline void RecordSink<Kernels>::write(char *&at, const End &end)
{
    if (end.text.size() <= EndWordSize)
        std::memcpy(at, end.word, sizeof end.word);
    else
        std::memcpy(at, end.text.constData(), size_t(end.text.size()));
    at += end.text.size();
}

// Where the next record goes, with room for it.
template<class Kernels> inline char *RecordSink<Kernels>::room()
{
    if (m_used + m_recordRoom > m_text.size())
        grow();
    return m_textData + m_used;
}

template<class Kernels>
inline void RecordSink<Kernels>::add(QByteArrayView piece, QByteArrayView continuation)
{
    char *const start = room();
    char *at = start;
    write(at, m_prefix);
    if (piece.size() == CommonPieceLength && continuation.isEmpty()) {
        std::memcpy(at, piece.data(), CommonPieceLength);
        at += CommonPieceLength;
    } else if (piece.size() > CommonPieceLength && piece.size() <= 2 * CommonPieceLength &&
               continuation.isEmpty()) {
        // Two moves that overlap (a K560 piece is 20 characters).
        std::memcpy(at, piece.data(), CommonPieceLength);
        std::memcpy(at + piece.size() - CommonPieceLength,
                    piece.data() + piece.size() - CommonPieceLength, CommonPieceLength);
        at += piece.size();
    } else {
        bytescan::copyShort(at, piece.data(), piece.size());
        at += piece.size();
        bytescan::copyShort(at, continuation.data(), continuation.size());
        at += continuation.size();
    }
    write(at, m_suffix);
    const QByteArrayView record(start, at - start);
    // A record whose middle (its piece, or the two parts joined) is of the length the piece test
    // takes is tested on that middle: with the run's prefix and suffix around it, it is the record.
    // A piece alone is tested where it stands, which saves reading the record just written.
    const bool bad =
        !m_pieceTest.covers(piece.size() + continuation.size())
            ? isBadRecord(record, m_machineType)
            : m_pieceTest.isBad<Kernels>(continuation.isEmpty() ? piece.data()
                                                                : start + m_prefix.text.size());
    if (bad) {
        addBad(record);
        return;
    }
    std::memcpy(at, LineEnd, sizeof LineEnd);
    m_used += record.size() + qsizetype(sizeof LineEnd);
    m_outputs.listing.template appendWithCommonEnds<Kernels>(m_lineNumber, record);
}

// `length` bytes (Wide to 2 Wide) in two moves that overlap; for the K340 length both are one.
template<class Kernels>
inline void RecordSink<Kernels>::moveUsual(char *to, const char *from, qsizetype length)
{
    std::memcpy(to, from, Wide);
    std::memcpy(to + length - Wide, from + length - Wide, Wide);
}

// The usual record at `record`, its prefix and middle written: its suffix, and then the record
// kept or set apart.
template<class Kernels> Q_ALWAYS_INLINE void RecordSink<Kernels>::keepUsual(char *record, bool bad)
{
    const qsizetype middleEnd = m_prefix.text.size() + m_usualLength;
    std::memcpy(record + middleEnd, m_suffix.word, EndWordSize);
    const qsizetype size = middleEnd + m_suffix.text.size();
    if (bad) {
        addBad(QByteArrayView(record, size));
        return;
    }
    std::memcpy(record + size, LineEnd, sizeof LineEnd);
    m_used += size + qsizetype(sizeof LineEnd);
    m_outputs.listing.template appendWithCommonEnds<Kernels>(m_lineNumber,
                                                             QByteArrayView(record, size));
}

// The piece is tested where it stands, not where it was just written.
template<class Kernels> Q_ALWAYS_INLINE void RecordSink<Kernels>::addUsual(const char *piece)
{
    char *const record = room();
    std::memcpy(record, m_prefix.word, EndWordSize);
    moveUsual(record + m_prefix.text.size(), piece, m_usualLength);
    keepUsual(record, m_pieceTest.isBad<Kernels>(piece));
}

// The middle is tested where it is formed: where the kernel set joins a middle of one Wide move in
// registers, the test's reads take from that one move as it goes.
template<class Kernels>
Q_ALWAYS_INLINE void RecordSink<Kernels>::addUsualJoined(const char *headEnd, qsizetype split,
                                                         const char *tail)
{
    char *const record = room();
    std::memcpy(record, m_prefix.word, EndWordSize);
    char *const middle = record + m_prefix.text.size();
    if constexpr (Kernels::JoinsInRegisters) {
        if (m_usualLength == Wide && split < Wide) {
            Kernels::joinWide(middle, headEnd, split, tail);
            keepUsual(record, m_pieceTest.isBad<Kernels>(middle));
            return;
        }
    }
    // The head is moved in full and the tail over its end.
    moveUsual(middle, headEnd - split, m_usualLength);
    moveUsual(middle + split, tail, m_usualLength);
    keepUsual(record, m_pieceTest.isBad<Kernels>(middle));
}

} // namespace quorvel
