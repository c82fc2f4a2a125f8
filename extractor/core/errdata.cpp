#include "errdata.h"

#include "bytescan.h"
#include "outputkind.h"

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

int digitValue(uchar c)
{
    return int(c) - '0';
}

// The tests are combined without branches: record digits are random, so branches on them would
// mostly be mispredicted.
template<const RecordLayout &layout> bool isBad(QByteArrayView record)
{
    // Once the length without blanks is right, the text is at least that long, so every field
    // position below lies inside it.
    if (lengthWithoutBlanks(record) != layout.length)
        return true;
    const auto at = [&](int position) { return uchar(record[position - 1]); };
    if (!bytescan::allDigits(record.data() + layout.firstDigit - 1,
                             layout.lastDigit - layout.firstDigit + 1))
        return true;
    bool bad = false;
    for (const RangeField &field : layout.ranges) {
        const int value = digitValue(at(field.position)) * 10 + digitValue(at(field.position + 1));
        bad |= (value < field.lower) | (value > field.upper);
    }
    if constexpr (layout.endMarkPosition != 0) {
        bad |= (at(layout.endMarkPosition) | LowerCaseBit) != EndMarkLetter;
        bad |= (at(layout.endMarkPosition + 1) | LowerCaseBit) != EndMarkLetter;
    }
    return bad;
}

} // namespace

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
