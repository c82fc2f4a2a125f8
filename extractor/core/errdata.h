#pragma once

#include "outputkind.h"
#include "recordlayout.h"

#include <QByteArrayView>
#include <QString>

namespace quorvel {

// True when the record is bad for its layout: machine type 0 (K340, 20 characters) or 1 (K560,
// 23 characters); any other machine type has no layout, so every record is bad for it. The
// length is taken without leading and trailing spaces, the fields at their positions in the text
// as it stands.
bool isBadRecord(QByteArrayView record, qint16 machineType);

// The test of the records that one run forms: its machine prefix, a piece, its suffix. What
// depends on the ends alone (the length without blanks, an end mark in the suffix) is settled
// once, so that a piece of the usual length is tested where it stands, without the record being
// formed first; other pieces need the whole record.
class PieceTest
{
public:
    PieceTest(qint16 machineType, QByteArrayView prefix, QByteArrayView suffix);
    // Whether a piece of this length is tested on its own.
    bool covers(qsizetype pieceLength) const { return pieceLength == m_pieceLength; }
    // For a piece that covers() takes: whether prefix, piece and suffix make a bad record.
    Q_ALWAYS_INLINE bool isBad(const char *piece) const
    {
        Q_ASSERT(m_pieceLength >= 0);
        // Every position read lies in the piece (see the constructor).
        return m_machineType == MachineTypeK340
                   ? recordlayout::fieldsAreBad<recordlayout::K340Layout>(piece, m_prefixLength)
                   : recordlayout::fieldsAreBad<recordlayout::K560Layout>(piece, m_prefixLength);
    }

private:
    qint16 m_machineType;
    qsizetype m_prefixLength = 0;
    qsizetype m_pieceLength = -1; // none, when the ends alone decide or the layout reaches them
};

// The same test on text; a character outside Latin-1 counts as one that no field accepts.
bool ErrData(const QString &s, const qint16 &DataType);

} // namespace quorvel
