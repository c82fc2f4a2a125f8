#include "records/errdata.h"

#include "kernels/scalar.h"
#include "output/outputkind.h"

namespace quorvel {

namespace {

using namespace recordlayout;

constexpr char Blank = ' ';

qsizetype lengthWithoutBlanks(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == Blank)
        ++begin;
    while (end > begin && text[end - 1] == Blank)
        --end;
    return end - begin;
}

// The length without blanks is the layout's: at that very length that means neither end is a
// blank, which saves the trimming in the common case.
template<const RecordLayout &layout> bool hasLayoutLength(QByteArrayView record)
{
    if (record.size() == layout.length)
        return record.front() != Blank && record.back() != Blank;
    return lengthWithoutBlanks(record) == layout.length;
}

template<const RecordLayout &layout> bool isBad(QByteArrayView record)
{
    // Once the length without blanks is right, the text is at least that long, so every field
    // position below lies inside it.
    if (!hasLayoutLength<layout>(record))
        return true;
    // Few records come this way (those of odd pieces and the window's checks): the plain set.
    bool bad = fieldsAreBad<layout, kernels::Scalar>(record.data(), 0);
    if constexpr (layout.endMarkPosition != 0) {
        const auto at = [&](int position) { return uchar(record[position - 1]); };
        bad |= (at(layout.endMarkPosition) | LowerCaseBit) != EndMarkLetter;
        bad |= (at(layout.endMarkPosition + 1) | LowerCaseBit) != EndMarkLetter;
    }
    return bad;
}

// Whether records of prefix, a piece and suffix can be tested on the piece alone, and at which
// piece length: the digit scan (and with it every range field) lies in the piece, an end mark in
// the suffix and passes there, and the record's ends are no blanks (the last digit ending the
// record stands for a blank-free end).
template<const RecordLayout &layout>
qsizetype testedPieceLength(QByteArrayView prefix, QByteArrayView suffix)
{
    const qsizetype pieceLength = layout.length - prefix.size() - suffix.size();
    if (pieceLength <= 0 || prefix.isEmpty() || prefix.front() == Blank)
        return -1;
    if (layout.firstDigit - 1 < prefix.size() || layout.lastDigit > prefix.size() + pieceLength)
        return -1;
    if (suffix.isEmpty() ? layout.lastDigit != layout.length : suffix.back() == Blank)
        return -1;
    if constexpr (layout.endMarkPosition != 0) {
        const qsizetype mark = layout.endMarkPosition - 1 - prefix.size() - pieceLength;
        if (mark < 0 || mark + 2 > suffix.size() ||
            (uchar(suffix[mark]) | LowerCaseBit) != EndMarkLetter ||
            (uchar(suffix[mark + 1]) | LowerCaseBit) != EndMarkLetter)
            return -1;
    }
    return pieceLength;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

template<const RecordLayout &layout> std::optional<RecordFault> faultOf(QByteArrayView record)
{
    RecordFault fault;
    const qsizetype length = lengthWithoutBlanks(record);
    if (length != layout.length) {
        fault.kind = RecordFault::Kind::Length;
        fault.length = length;
        fault.layoutLength = layout.length;
        return fault;
    }
    // The length is right, so the text is at least that long: every position lies inside it.
    const auto at = [&](int position) { return record[position - 1]; };
    for (int position = layout.firstDigit; position <= layout.lastDigit; ++position) {
        if (!isDigit(at(position))) {
            fault.kind = RecordFault::Kind::NotADigit;
            fault.position = position;
            fault.text = QByteArray(1, at(position));
            return fault;
        }
    }
    for (const RangeField &range : layout.ranges) {
        const int value = (at(range.position) - '0') * 10 + (at(range.position + 1) - '0');
        if (value < range.lower || value > range.upper) {
            fault.kind = RecordFault::Kind::OutOfRange;
            fault.position = range.position;
            fault.text = record.sliced(range.position - 1, 2).toByteArray();
            fault.field = range.name;
            fault.lower = range.lower;
            fault.upper = range.upper;
            return fault;
        }
    }
    if constexpr (layout.endMarkPosition != 0) {
        const QByteArrayView mark = record.sliced(layout.endMarkPosition - 1, 2);
        if ((uchar(mark[0]) | LowerCaseBit) != EndMarkLetter ||
            (uchar(mark[1]) | LowerCaseBit) != EndMarkLetter) {
            fault.kind = RecordFault::Kind::EndMark;
            fault.position = layout.endMarkPosition;
            fault.text = mark.toByteArray();
            return fault;
        }
    }
    return std::nullopt;
}

} // namespace

PieceTest::PieceTest(qint16 machineType, QByteArrayView prefix, QByteArrayView suffix)
    : m_machineType(machineType)
    , m_prefixLength(prefix.size())
{
    if (machineType == MachineTypeK340)
        m_pieceLength = testedPieceLength<K340Layout>(prefix, suffix);
    else if (machineType == MachineTypeK560)
        m_pieceLength = testedPieceLength<K560Layout>(prefix, suffix);
}

bool isBadRecord(QByteArrayView record, qint16 machineType)
{
    switch (machineType) {
    case MachineTypeK340:
        return isBad<K340Layout>(record);
    case MachineTypeK560:
        return isBad<K560Layout>(record);
    default:
        return true;
    }
}

bool ErrData(const QString &s, const qint16 &DataType)
{
    // toLatin1 turns every other character into '?', which no field accepts.
    return isBadRecord(s.toLatin1(), DataType);
}

std::optional<RecordFault> recordFault(QByteArrayView record, qint16 machineType)
{
    switch (machineType) {
    case MachineTypeK340:
        return faultOf<K340Layout>(record);
    case MachineTypeK560:
        return faultOf<K560Layout>(record);
    default:
        return RecordFault{};
    }
}

} // namespace quorvel
