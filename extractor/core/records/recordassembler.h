#pragma once

#include "output/outputkind.h"
#include "records/recordsink.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace quorvel {

// Rebuilds a terminal kind's records from the intermediate lines, one line at a time: each line
// is cut at the record delimiter, and a record cut by a line end is joined from the last piece
// of one line (the carry-over piece) and the first piece of a later one. No character goes into
// two records: the carry-over piece is emptied once it has gone into a record. The candidate
// records (machine prefix, piece, suffix) go to a record sink, which forms, checks and keeps
// them. Kernels: the run's kernel set (kernels/).
template<class Kernels> class RecordAssembler
{
public:
    using Sink = RecordSink<Kernels>;

    RecordAssembler(const KindSettings &settings, QByteArrayView machinePrefix);

    // Whether the first piece of a line is taken with the line, or left to the caller, who
    // hands it to takeFirstPiece() later (when the carry-over piece it may join is known).
    enum class FirstPiece { Take, Leave };

    // Hands the candidates that the next intermediate line completes to `sink`, in order.
    void takeLine(QByteArrayView line, FirstPiece firstPiece, Sink &sink);
    // The same as takeLine(line, FirstPiece::Take, sink) for a line that is upper-case already,
    // ends in no blank and is at most bytescan::MaskPlaces long, given the places where the
    // delimiter's first two characters stand in it as the bits of `pairs`. Sets nothing that
    // lineHadDelimiter() and lineFirstPiece() tell.
    void takeUpperLine(QByteArrayView line, quint64 pairs, Sink &sink);
    // About the line last taken: whether it held a delimiter, and its first piece (upper-case,
    // valid until the next call).
    bool lineHadDelimiter() const { return m_lineHadDelimiter; }
    QByteArrayView lineFirstPiece() const { return m_lineFirstPiece; }

    // The record, if any, that a line's first piece (upper-case) makes with the carry-over piece.
    void takeFirstPiece(QByteArrayView piece, Sink &sink);

    QByteArrayView carry() const { return {m_carryRoom.data() + m_carryAt, m_carrySize}; }
    void setCarry(QByteArrayView carry);

private:
    QByteArrayView upperCased(QByteArrayView line);
    QByteArrayView upperCopy(QByteArrayView line);
    template<typename Found> void forEachDelimiter(QByteArrayView text, Found &&found);
    void keepCarry(QByteArrayView piece);
    void takeFirst(QByteArrayView piece, Sink &sink);
    void takeMiddlePiece(QByteArrayView piece, Sink &sink);
    void takeLastPiece(QByteArrayView piece, Sink &sink);
    qsizetype nextDelimiter(QByteArrayView line, quint64 &pairs, qsizetype from) const;
    template<bool usual> void takeUpperPieces(QByteArrayView line, quint64 pairs, Sink &sink);
    void takeUsualFirstPiece(QByteArrayView piece, Sink &sink);
    void takeUsualMiddlePiece(QByteArrayView piece, Sink &sink);
    void takeUsualLastPiece(QByteArrayView piece, QByteArrayView line, Sink &sink);

    QByteArray m_delimiter;
    qsizetype m_recordLength;
    QByteArray m_upperLine;
    // The carry-over piece, set on nearly every line: kept in room that only grows and copied
    // with short moves, where even a string's assign is a library call each time. A piece up to
    // CarryEnd long ends at CarryEnd in it (see recordreach.h).
    std::vector<char> m_carryRoom;
    qsizetype m_carryAt = 0; // where the carry-over piece begins in its room
    qsizetype m_carrySize = 0;
    bool m_lineHadDelimiter = false;
    QByteArrayView m_lineFirstPiece;
};

} // namespace quorvel
