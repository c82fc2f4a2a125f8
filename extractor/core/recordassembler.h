#pragma once

#include "outputkind.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace quorvel {

class RecordSink;

// Rebuilds a terminal kind's records from the intermediate lines, one line at a time: each line
// is cut at the record delimiter, and a record cut by a line end is joined from the last piece
// of one line (the carry-over piece) and the first piece of a later one. No character goes into
// two records: the carry-over piece is emptied once it has gone into a record.
class RecordAssembler
{
public:
    RecordAssembler(const KindSettings &settings, QByteArrayView machinePrefix);

    // Whether the first piece of a line is taken with the line, or left to the caller, who
    // hands it to firstPieceRecords() later (when the carry-over piece it may join is known).
    enum class FirstPiece { Take, Leave };

    // The candidate records (machine prefix, piece, suffix) that the next intermediate line
    // completes, in order; valid until the next call.
    const std::vector<QByteArrayView> &takeLine(QByteArrayView line,
                                                FirstPiece firstPiece = FirstPiece::Take);
    // The same, the candidates' pieces handed to `sink`, which forms and keeps the records.
    void takeLine(QByteArrayView line, FirstPiece firstPiece, RecordSink &sink);
    // The same as takeLine(line, FirstPiece::Take, sink) for a line that is upper-case already,
    // ends in no blank and is at most bytescan::MaskPlaces long, given the places where the
    // delimiter's first two characters stand in it as the bits of `pairs`. Sets nothing that
    // lineHadDelimiter() and lineFirstPiece() tell.
    void takeUpperLine(QByteArrayView line, quint64 pairs, RecordSink &sink);
    // About the line last taken: whether it held a delimiter, and its first piece (upper-case,
    // valid until the next call).
    bool lineHadDelimiter() const { return m_lineHadDelimiter; }
    QByteArrayView lineFirstPiece() const { return m_lineFirstPiece; }

    // The record, if any, that a line's first piece (upper-case) makes with the carry-over piece.
    const std::vector<QByteArrayView> &firstPieceRecords(QByteArrayView piece);

    QByteArrayView carry() const { return {m_carryRoom.data() + m_carryAt, m_carrySize}; }
    void setCarry(QByteArrayView carry);

private:
    void takePieces(QByteArrayView line, FirstPiece firstPiece);
    QByteArrayView upperCased(QByteArrayView line);
    QByteArrayView upperCopy(QByteArrayView line);
    template<typename Found> void forEachDelimiter(QByteArrayView text, Found &&found);
    void makeRecordRoom(qsizetype pieces);
    void keepCarry(QByteArrayView piece);
    void takeFirstPiece(QByteArrayView piece);
    void takeMiddlePiece(QByteArrayView piece);
    void takeLastPiece(QByteArrayView piece);
    void addRecord(QByteArrayView piece, QByteArrayView continuation = {});
    qsizetype nextDelimiter(QByteArrayView line, quint64 &pairs, qsizetype from) const;
    template<bool usual> void takeUpperPieces(QByteArrayView line, quint64 pairs, RecordSink &sink);
    void takeUsualFirstPiece(QByteArrayView piece, RecordSink &sink);
    void takeUsualMiddlePiece(QByteArrayView piece, RecordSink &sink);
    void takeUsualLastPiece(QByteArrayView piece, QByteArrayView line, RecordSink &sink);
    // A carry-over piece up to CarryEnd long ends there in its room, whose CarryEnd bytes before
    // and RecordSink::UsualReach after may be read. The usual last piece of a line at least
    // CarryEnd long is kept with a move of the CarryEnd bytes that end the line.
    static constexpr qsizetype CarryEnd = 32;

    QByteArray m_delimiter;
    QByteArray m_prefix;
    QByteArray m_suffix;
    // The ends' first EndWordSize bytes, filled up with zeros, written as one word.
    static constexpr qsizetype EndWordSize = 8;
    char m_prefixWord[EndWordSize];
    char m_suffixWord[EndWordSize];
    qsizetype m_recordLength;
    QByteArray m_upperLine;
    // Set on nearly every line: kept in room that only grows and copied with short moves, where
    // even a string's assign is a library call each time.
    std::vector<char> m_carryRoom;
    qsizetype m_carryAt = 0; // where the carry-over piece begins in its room
    qsizetype m_carrySize = 0;
    QByteArray m_recordText;
    qsizetype m_recordTextUsed = 0;
    std::vector<QByteArrayView> m_records;
    RecordSink *m_sink = nullptr; // where records go, when not to m_records
    bool m_lineHadDelimiter = false;
    QByteArrayView m_lineFirstPiece;
};

} // namespace quorvel
