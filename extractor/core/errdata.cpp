#include "errdata.h"

#include "outputkind.h"

#include <span>

namespace quorvel {

namespace {

constexpr char Blank = ' ';

// A two-character field, bad when it sorts before lower or after upper (character codes).
struct RangeField
{
    int position; // counted from 1
    char lower[2];
    char upper[2];
};

struct RecordLayout
{
    qsizetype length;
    int firstDigit; // the digit scan, positions counted from 1
    int lastDigit;
    std::span<const RangeField> ranges;
    int endMarkPosition; // 0: no end mark
};

// Month, day, hour, minute; the year is any two digits, which the digit scan already demands.
constexpr RangeField K340Ranges[] = {
    {11, {'0', '1'}, {'1', '2'}},
    {13, {'0', '1'}, {'3', '1'}},
    {15, {'0', '0'}, {'2', '3'}},
    {17, {'0', '0'}, {'5', '9'}},
};
constexpr RecordLayout K340Layout{20, 3, 18, K340Ranges, 19};

// Month, day (00 passes), hour, minute, second.
constexpr RangeField K560Ranges[] = {
    {14, {'0', '1'}, {'1', '2'}}, {16, {'0', '0'}, {'3', '1'}}, {18, {'0', '0'}, {'2', '3'}},
    {20, {'0', '0'}, {'5', '9'}}, {22, {'0', '0'}, {'5', '9'}},
};
constexpr RecordLayout K560Layout{23, 12, 23, K560Ranges, 0};

constexpr char EndMark[2] = {'A', 'A'};

int compareTwo(const char *field, const char (&bound)[2])
{
    if (field[0] != bound[0])
        return uchar(field[0]) < uchar(bound[0]) ? -1 : 1;
    if (field[1] != bound[1])
        return uchar(field[1]) < uchar(bound[1]) ? -1 : 1;
    return 0;
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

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

bool isBad(QByteArrayView record, const RecordLayout &layout)
{
    // Once the length without blanks is right, the text is at least that long, so every field
    // position below lies inside it.
    if (lengthWithoutBlanks(record) != layout.length)
        return true;
    const char *at = record.data() - 1; // at[n] is position n
    for (int i = layout.firstDigit; i <= layout.lastDigit; ++i) {
        if (at[i] < '0' || at[i] > '9')
            return true;
    }
    for (const RangeField &field : layout.ranges) {
        if (compareTwo(at + field.position, field.lower) < 0 ||
            compareTwo(at + field.position, field.upper) > 0)
            return true;
    }
    if (layout.endMarkPosition != 0) {
        const char *mark = at + layout.endMarkPosition;
        if (upper(mark[0]) != EndMark[0] || upper(mark[1]) != EndMark[1])
            return true;
    }
    return false;
}

} // namespace

bool isBadRecord(QByteArrayView record, qint16 machineType)
{
    switch (machineType) {
    case MachineTypeK340:
        return isBad(record, K340Layout);
    case MachineTypeK560:
        return isBad(record, K560Layout);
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
