#pragma once

#include "output/outputkind.h"
#include "records/recordlayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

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
    // Kernels: a kernel set of kernels/.
    template<class Kernels> Q_ALWAYS_INLINE bool isBad(const char *piece) const
    {
        using namespace recordlayout;
        Q_ASSERT(m_pieceLength >= 0);
        // Every position read lies in the piece (see the constructor).
        return m_machineType == MachineTypeK340
                   ? fieldsAreBad<K340Layout, Kernels>(piece, m_prefixLength)
                   : fieldsAreBad<K560Layout, Kernels>(piece, m_prefixLength);
    }

private:
    qint16 m_machineType;
    qsizetype m_prefixLength = 0;
    qsizetype m_pieceLength = -1; // none, when the ends alone decide or the layout reaches them
};

// The same test on text; a character outside Latin-1 counts as one that no field accepts.
bool ErrData(const QString &s, const qint16 &DataType);

// Why a record is bad: the first test it fails, taken in the order length, digit scan (its first
// character that is no digit), range fields by position, end mark.
struct RecordFault
{
    enum class Kind { NoLayout, Length, NotADigit, OutOfRange, EndMark };
    Kind kind = Kind::NoLayout;
    int position = 0;     // counted from 1 in the record as it stands: the character, field or mark
    QByteArray text;      // that character, the field's two characters or the end mark
    qsizetype length = 0; // Length: the length without leading and trailing blanks
    qsizetype layoutLength = 0; // Length: the layout's
    recordlayout::RangeFieldName field = recordlayout::RangeFieldName::Month; // OutOfRange
    int lower = 0; // OutOfRange: the field's bounds
    int upper = 0;

    friend bool operator==(const RecordFault &, const RecordFault &) = default;
};

// Why `record` is bad for `machineType`, nullopt when it is good. It runs the tests again one by
// one, so it is meant for the few records a run has set apart, when a user asks why; a run itself
// only asks isBadRecord().
[[nodiscard]] std::optional<RecordFault> recordFault(QByteArrayView record, qint16 machineType);

} // namespace quorvel
