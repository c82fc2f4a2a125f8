#include "errdata.h"

#include "bytescan.h"
#include "outputkind.h"

#include <QtEndian>

#include <iterator>
#include <span>

namespace quorvel {

namespace {

constexpr char Blank = ' ';

// A two-digit field, bad when its value lies outside [lower, upper].
struct RangeField
{
    int position; // counted from 1
    int lower;
    int upper;
};

struct RecordLayout
{
    qsizetype length;
    int firstDigit; // the digit scan, positions counted from 1
    int lastDigit;
    std::span<const RangeField> ranges;
    int endMarkPosition; // 0: no end mark
};

// Every range field lies inside the digit scan, so once the scan has passed, comparing a field's
// characters with the bound's characters is the same as comparing the two numbers.
constexpr bool rangesInsideDigitScan(const RecordLayout &layout)
{
    for (const RangeField &field : layout.ranges) {
        if (field.position < layout.firstDigit || field.position + 1 > layout.lastDigit)
            return false;
    }
    return true;
}

// Month, day, hour, minute; the year is any two digits, which the digit scan already demands.
constexpr RangeField K340Ranges[] = {{11, 1, 12}, {13, 1, 31}, {15, 0, 23}, {17, 0, 59}};
constexpr RecordLayout K340Layout{20, 3, 18, K340Ranges, 19};
static_assert(rangesInsideDigitScan(K340Layout));

// Month, day (00 passes), hour, minute, second.
constexpr RangeField K560Ranges[] = {
    {14, 1, 12}, {16, 0, 31}, {18, 0, 23}, {20, 0, 59}, {22, 0, 59}};
constexpr RecordLayout K560Layout{23, 12, 23, K560Ranges, 0};
static_assert(rangesInsideDigitScan(K560Layout));

// The end mark "AA", lower-case letters taken as upper-case.
constexpr char EndMarkLetter = 'a';
constexpr uchar LowerCaseBit = 0x20;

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

// Four two-digit fields side by side, their bounds' values each in a 16-bit lane (the first
// field's in the lowest).
struct FourFields
{
    int position; // of the first, counted from 1
    quint64 lower;
    quint64 upper;
};

constexpr quint64 lanes(const RangeField (&fields)[4], int RangeField::*bound)
{
    quint64 word = 0;
    for (int i = 0; i < 4; ++i)
        word |= quint64(fields[i].*bound) << (16 * i);
    return word;
}

constexpr FourFields fourFields(const RangeField (&fields)[4])
{
    return {fields[0].position, lanes(fields, &RangeField::lower),
            lanes(fields, &RangeField::upper)};
}

// Whether any of four fields lies outside its bounds, the eight characters being digits, all in
// one 64-bit word: each field's value goes to a 16-bit lane, and a lane's top bit tells each
// bound's test (the values and bounds stay below 0x8000, so no lane borrows from another).
bool outsideBounds(const char *at, const FourFields &fields)
{
    constexpr quint64 LowBytes = 0x00FF00FF00FF00FF;
    constexpr quint64 LaneTops = 0x8000800080008000;
    const quint64 digits = qFromLittleEndian<quint64>(at) - bytescan::Ones * '0';
    const quint64 values = (digits & LowBytes) * 10 + ((digits >> 8) & LowBytes);
    const quint64 atLeastLower = (values | LaneTops) - fields.lower;
    const quint64 atMostUpper = (fields.upper | LaneTops) - values;
    return (atLeastLower & atMostUpper & LaneTops) != LaneTops;
}

// The fields of a layout four at a time, where they stand side by side.
constexpr RangeField K340Group[] = {K340Ranges[0], K340Ranges[1], K340Ranges[2], K340Ranges[3]};
constexpr RangeField K560First[] = {K560Ranges[0], K560Ranges[1], K560Ranges[2], K560Ranges[3]};
constexpr RangeField K560Last[] = {K560Ranges[1], K560Ranges[2], K560Ranges[3], K560Ranges[4]};
constexpr FourFields K340Fields[] = {fourFields(K340Group)};
constexpr FourFields K560Fields[] = {fourFields(K560First), fourFields(K560Last)};

constexpr bool sideBySide(const RangeField (&fields)[4])
{
    for (int i = 1; i < 4; ++i) {
        if (fields[i].position != fields[0].position + 2 * i)
            return false;
    }
    return true;
}
static_assert(sideBySide(K340Group) && sideBySide(K560First) && sideBySide(K560Last));
static_assert(std::size(K340Ranges) == 4 && std::size(K560Ranges) == 5);

template<const RecordLayout &layout> constexpr std::span<const FourFields> fieldGroups()
{
    if constexpr (&layout == &K340Layout)
        return K340Fields;
    else
        return K560Fields;
}

// The tests are combined without branches: record digits are random, so branches on them would
// mostly be mispredicted.
template<const RecordLayout &layout> bool isBad(QByteArrayView record)
{
    // Once the length without blanks is right, the text is at least that long, so every field
    // position below lies inside it.
    if (!hasLayoutLength<layout>(record))
        return true;
    const auto at = [&](int position) { return uchar(record[position - 1]); };
    constexpr qsizetype digitCount = layout.lastDigit - layout.firstDigit + 1;
    if (!bytescan::allDigits<digitCount>(record.data() + layout.firstDigit - 1))
        return true;
    bool bad = false;
    for (const FourFields &fields : fieldGroups<layout>())
        bad |= outsideBounds(record.data() + fields.position - 1, fields);
    if constexpr (layout.endMarkPosition != 0) {
        bad |= (at(layout.endMarkPosition) | LowerCaseBit) != EndMarkLetter;
        bad |= (at(layout.endMarkPosition + 1) | LowerCaseBit) != EndMarkLetter;
    }
    return bad;
}

// The fields of a record the piece of which stands at `piece`, `prefixLength` characters after
// the record's start; every position read lies in the piece (see PieceTest).
template<const RecordLayout &layout> bool isBadPiece(const char *piece, qsizetype prefixLength)
{
    const auto at = [&](int position) { return piece + (position - 1 - prefixLength); };
    constexpr qsizetype digitCount = layout.lastDigit - layout.firstDigit + 1;
    if (!bytescan::allDigits<digitCount>(at(layout.firstDigit)))
        return true;
    bool bad = false;
    for (const FourFields &fields : fieldGroups<layout>())
        bad |= outsideBounds(at(fields.position), fields);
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

bool PieceTest::isBad(const char *piece) const
{
    Q_ASSERT(m_pieceLength >= 0);
    return m_machineType == MachineTypeK340 ? isBadPiece<K340Layout>(piece, m_prefixLength)
                                            : isBadPiece<K560Layout>(piece, m_prefixLength);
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

} // namespace quorvel
