#pragma once

#include "input/bytescan.h"

#include <QtEndian>

#include <iterator>
#include <span>

// The field layouts of the terminal kinds' records, and the test of a record's fields where they
// stand. Inline, as the test runs once for every record of a run.
namespace quorvel::recordlayout {

enum class RangeFieldName { Month, Day, Hour, Minute, Second };

// A two-digit field, bad when its value lies outside [lower, upper].
struct RangeField
{
    int position; // counted from 1
    int lower;
    int upper;
    RangeFieldName name;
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
inline constexpr RangeField K340Ranges[] = {{11, 1, 12, RangeFieldName::Month},
                                            {13, 1, 31, RangeFieldName::Day},
                                            {15, 0, 23, RangeFieldName::Hour},
                                            {17, 0, 59, RangeFieldName::Minute}};
inline constexpr RecordLayout K340Layout{20, 3, 18, K340Ranges, 19};
static_assert(rangesInsideDigitScan(K340Layout));

// Month, day (00 passes), hour, minute, second.
inline constexpr RangeField K560Ranges[] = {{14, 1, 12, RangeFieldName::Month},
                                            {16, 0, 31, RangeFieldName::Day},
                                            {18, 0, 23, RangeFieldName::Hour},
                                            {20, 0, 59, RangeFieldName::Minute},
                                            {22, 0, 59, RangeFieldName::Second}};
inline constexpr RecordLayout K560Layout{23, 12, 23, K560Ranges, 0};
static_assert(rangesInsideDigitScan(K560Layout));

// The end mark "AA", lower-case letters taken as upper-case.
constexpr char EndMarkLetter = 'a';
constexpr uchar LowerCaseBit = 0x20;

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
inline bool outsideBounds(const char *at, const FourFields &fields)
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
inline constexpr RangeField K340Group[] = {K340Ranges[0], K340Ranges[1], K340Ranges[2],
                                           K340Ranges[3]};
inline constexpr RangeField K560First[] = {K560Ranges[0], K560Ranges[1], K560Ranges[2],
                                           K560Ranges[3]};
inline constexpr RangeField K560Last[] = {K560Ranges[1], K560Ranges[2], K560Ranges[3],
                                          K560Ranges[4]};
inline constexpr FourFields K340Fields[] = {fourFields(K340Group)};
inline constexpr FourFields K560Fields[] = {fourFields(K560First), fourFields(K560Last)};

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

// The digit scan and the range fields of a record, the text at `text` standing at the record's
// position `textStart` (counted from 0): the record from the scan's first to its last position
// must be in it. The tests are combined without branches: record digits are random, so branches
// on them would mostly be mispredicted.
// Kernels: a kernel set of kernels/, whose sixteen-digit test a K340 record's digits take.
template<const RecordLayout &layout, class Kernels>
inline bool fieldsAreBad(const char *text, qsizetype textStart)
{
    const auto at = [&](int position) { return text + (position - 1 - textStart); };
    constexpr qsizetype digitCount = layout.lastDigit - layout.firstDigit + 1;
    if constexpr (digitCount == 16) {
        if (!Kernels::allDigits16(at(layout.firstDigit)))
            return true;
    } else if (!bytescan::allDigits(at(layout.firstDigit), digitCount)) {
        return true;
    }
    bool bad = false;
    for (const FourFields &fields : fieldGroups<layout>())
        bad |= outsideBounds(at(fields.position), fields);
    return bad;
}

} // namespace quorvel::recordlayout
