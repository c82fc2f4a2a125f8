#pragma once

#include <QByteArrayView>

namespace quorvel {

class LineText;
class ListingChunk;

// The shape nearly every line of a dump has: a colon, the byte count 10, four address and two
// type digits, 32 data digits, two checksum digits and CR LF (or LF alone). Such a line, when it
// is a whole record, can be taken in one step from the bytes read, without a search for its end,
// the data field's rules or the line check, and its data packed for the listing on the way; every
// other line goes the general way. What the step gives is exactly what the general way gives.
constexpr qsizetype CommonLineLength = 43; // without its line end
// The bytes the check of a common line reads from its start: the line and CR LF.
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

// The length, its line end included, of the common line at `at` when it is a whole record (its
// digits all hexadecimal, of either case, and its bytes adding up to 0 modulo 256); 0 when it is
// none. Reads CommonLineReach bytes.
qsizetype wholeCommonLine(const char *at);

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

// The same as wholeCommonLine(); of a whole record also its data, with the places of the pair
// `first`, `second`. Spares the record rebuilding a search of the data and a letter case pass:
// the line's digits are in wide registers already.
qsizetype wholeCommonRecordLine(const char *at, char first, char second, CommonRecordData &data);

// The same in half the steps, on 256-bit registers: only for a processor that has them
// (processorHasWideRegisters()); elsewhere it gives what wholeCommonRecordLine() gives.
qsizetype wholeCommonRecordLineWide(const char *at, char first, char second,
                                    CommonRecordData &data);
bool processorHasWideRegisters();
using CommonRecordLineReader = qsizetype (*)(const char *at, char first, char second,
                                             CommonRecordData &data);
// The faster of the two that this processor can run.
CommonRecordLineReader commonRecordLineReader();

// Standard data: takes the whole common lines that `text` begins with (those that begin before
// `startLimit`), numbered from firstLine on: each line's data and CR LF go to `intermediate`, its
// listing row to `listing`. Stops at the first other line, at a line whose row the listing would
// not pack as the others (its letter case), which the general way then takes, and where fewer
// than CommonLineReach bytes are left.
CommonLines takeCommonDataLines(QByteArrayView text, qint64 startLimit, qint64 firstLine,
                                LineText &intermediate, ListingChunk &listing);

} // namespace quorvel
