// The record check against a plain reading of the record rules: positions in the text as it
// stands, length without leading and trailing spaces, range fields compared as text.

#include "fuzzcheck.h"

#include "output/outputkind.h"
#include "records/errdata.h"

#include <QString>

#include <cstdint>
#include <span>

namespace {

struct Field
{
    // Both bounds are inclusive and equally long; the length of `lower` is also the field's width.
    // Digit strings of equal width sort as their numbers do, so "13" > "12" holds as text too.
    int position; // counted from 1
    QString lower;
    QString upper;
};

struct Layout
{
    // Counted after the outer spaces are cut, while the positions below count from the start of
    // the uncut record.
    int length;
    int firstDigit;
    int lastDigit;
    std::vector<Field> fields;
    int endMark; // position of "AA", 0 for none
};

const Layout K340{20,
                  3,
                  18,
                  {{9, "0", "9"},
                   {10, "0", "9"},
                   {11, "01", "12"},
                   {13, "01", "31"},
                   {15, "00", "23"},
                   {17, "00", "59"}},
                  19};
const Layout K560{23,
                  12,
                  23,
                  {{12, "0", "9"},
                   {13, "0", "9"},
                   {14, "01", "12"},
                   {16, "00", "31"},
                   {18, "00", "23"},
                   {20, "00", "59"},
                   {22, "00", "59"}},
                  0};

bool isEndMarkLetter(QChar c)
{
    return c == u'A' || c == u'a';
}

// Only the length ignores outer spaces. With one leading space before 20 characters the length
// still fits K340, but position 3 is then the second of those characters, so every check shifts by
// one.
bool referenceIsBad(const QString &record, qint16 machineType)
{
    const Layout *layout = machineType == quorvel::MachineTypeK340   ? &K340
                           : machineType == quorvel::MachineTypeK560 ? &K560
                                                                     : nullptr;
    if (!layout)
        return true;
    qsizetype begin = 0;
    qsizetype end = record.size();
    while (begin < end && record[begin] == u' ')
        ++begin;
    while (end > begin && record[end - 1] == u' ')
        --end;
    // Passing this means the record has at least `length` characters, which keeps all the indexing
    // below in range: K340's end mark reads indexes 18 and 19 of 20 or more.
    if (end - begin != layout->length)
        return true;
    // Must precede the range check, whose text comparison equals a numeric one only for digits.
    for (int p = layout->firstDigit; p <= layout->lastDigit; ++p) {
        const QChar c = record[p - 1];
        if (c < u'0' || c > u'9')
            return true;
    }
    for (const Field &field : layout->fields) {
        const QString text = record.mid(field.position - 1, field.lower.size());
        if (text < field.lower || text > field.upper)
            return true;
    }
    if (layout->endMark != 0 &&
        !(isEndMarkLetter(record[layout->endMark - 1]) && isEndMarkLetter(record[layout->endMark])))
        return true;
    return false;
}

// A type that matches neither layout must make every record bad.
constexpr qint16 MachineTypes[] = {quorvel::MachineTypeK340,
                                   quorvel::MachineTypeK560,
                                   quorvel::MachineTypeNone,
                                   2,
                                   INT16_MIN,
                                   INT16_MAX};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qint16 machineType = MachineTypes[data[0] % std::size(MachineTypes)];
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    // Latin-1 turns each byte into one character, so positions agree and one expected value serves
    // both the byte and the QString check.
    const QString latin1 = QString::fromLatin1(bytes);
    const bool expected = referenceIsBad(latin1, machineType);
    FUZZ_CHECK(quorvel::isBadRecord(bytes, machineType) == expected);
    FUZZ_CHECK(quorvel::ErrData(latin1, machineType) == expected);

    // Characters beyond Latin-1 fit no field.
    const QString unicode = QString::fromUtf8(bytes);
    // Decoding UTF-8 can change the length and shift positions, so the expected value is worked
    // out anew.
    FUZZ_CHECK(quorvel::ErrData(unicode, machineType) == referenceIsBad(unicode, machineType));
    return 0;
}
