#pragma once

#include "outputkind.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace quorvel {

// Rebuilds a terminal kind's records from the intermediate lines, one line at a time: each line
// is cut at the record delimiter, and a record cut by a line end is joined from the last piece
// of one line (the carry-over piece) and the first piece of a later one. No character goes into
// two records: the carry-over piece is emptied once it has gone into a record.
class RecordAssembler
{
public:
    RecordAssembler(const KindSettings &settings, QByteArrayView machinePrefix);

    // The candidate records (machine prefix, piece, suffix) that the next intermediate line
    // completes, in order; valid until the next call.
    const std::vector<QByteArrayView> &takeLine(QByteArrayView line);

private:
    void takeFirstPiece(QByteArrayView piece);
    void takeMiddlePiece(QByteArrayView piece);
    void takeLastPiece(QByteArrayView piece);
    void addRecord(QByteArrayView piece, QByteArrayView continuation = {});

    QByteArray m_delimiter;
    QByteArray m_prefix;
    QByteArray m_suffix;
    qsizetype m_recordLength;
    QByteArray m_line;
    QByteArray m_carry;
    std::vector<char> m_recordText;
    std::vector<QByteArrayView> m_records;
};

} // namespace quorvel
