#pragma once

#include <QByteArrayView>

namespace quorvel {

// The shape nearly every line of a dump has: a colon, the byte count 10, four address and two
// type digits, 32 data digits, two checksum digits and CR LF (or LF alone). Such a line, when it
// is a whole record, can be taken in one step from the bytes read, without a search for its end,
// the data field's rules or the line check, and its data packed for the listing on the way; every
// other line goes the general way. What the step gives is exactly what the general way gives.
// The step is a kernel (see kernels/): a set may decline any line, and then the line goes the
// general way.
constexpr qsizetype CommonLineLength = 43; // without its line end
// The bytes the check of a common line reads from its start: the line and CR LF. Whoever hands
// a kernel a line has this many bytes readable from the line's start (see takeCommonLines()).
constexpr qsizetype CommonLineReach = CommonLineLength + 2;
constexpr qsizetype CommonDataPosition = 9;
constexpr qsizetype CommonDataLength = 32;
constexpr qsizetype CommonDataLineLength = CommonDataLength + 2; // the data and CR LF

// The whole common lines that some text begins with: how many, and their bytes.
struct CommonLines
{
    qsizetype lines = 0;
    qsizetype bytes = 0;
};

// A common line's data as a terminal kind takes it: its characters with every letter upper-cased,
// and the places where a delimiter's first two characters stand in them.
struct CommonRecordData
{
    // The line's own data when it holds no lower-case letter, else `upper`. Reading the line
    // where it was read spares the wait for bytes just written.
    const char *text = nullptr;
    quint32 pairs = 0; // bit i: the pair starts at character i of the data
    char upper[CommonDataLength];
};

// The length with its line end of the line at `at` when it can be a common line at all, else 0:
// a few byte compares that turn nearly every other line away before any wide work.
inline qsizetype commonFrame(const char *at)
{
    constexpr char Mark = ':';
    constexpr char CountHigh = '1';
    constexpr char CountLow = '0';
    constexpr char Cr = '\r';
    constexpr char Lf = '\n';
    if (at[0] != Mark || at[1] != CountHigh || at[2] != CountLow)
        return 0;
    if (at[CommonLineLength] == Lf)
        return CommonLineLength + 1;
    return at[CommonLineLength] == Cr && at[CommonLineLength + 1] == Lf ? CommonLineLength + 2 : 0;
}

// What every kernel set gives for common lines (see kernels/scalar.h for the plain set):
//   qsizetype wholeCommonLine(const char *at)
//     the line's length with its line end when it is a whole record (its digits all
//     hexadecimal, of either case, and its bytes adding up to 0 modulo 256); 0: take the
//     general way. Reads CommonLineReach bytes.
//   qsizetype wholeCommonRecordLine(const char *at, char first, char second,
//                                   CommonRecordData &data)
//     the same; of a whole record also its data, with the places of the pair `first`, `second`.
//   CommonLines takeCommonDataLines(QByteArrayView text, qint64 startLimit, qint64 firstLine,
//                                   kernels::CommonRowSink &rows)
//     standard data: takes the whole common lines that `text` begins with (those that begin
//     before `startLimit`), numbered from firstLine on, and hands each line's data and CR LF
//     and its packed row to `rows`. Stops at the first other line, at a line whose row would not
//     pack as the others (its letter case), which the general way then takes, and where fewer
//     than CommonLineReach bytes are left; none: the general way.

} // namespace quorvel
