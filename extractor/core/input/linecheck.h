#pragma once

#include <QByteArrayView>

namespace quorvel {

// Whether a dump line (trailing blanks removed) is whole as an Intel HEX record: after its mark,
// exactly as many hexadecimal digits (either case) as its byte count announces for the count,
// address, type, data and checksum, and all its bytes adding up to 0 modulo 256. An empty line
// carries nothing to check and counts as whole. Kernels: a kernel set of kernels/.
template<class Kernels> bool lineIsIntact(QByteArrayView line);

// Sums of the digit pairs of a line's hexadecimal digits, kept apart so that blocks of digits can
// be added up before the bytes are: `high` adds the first digit of each pair, `low` the second;
// `valid` is false when a character is no digit of either case. A kernel set adds a line's digits
// to them with addDigits(at, count, sums), count even and at least LineDigitBlock.
struct LineDigitSums
{
    unsigned high = 0;
    unsigned low = 0;
    bool valid = true;
};
constexpr qsizetype LineDigitBlock = 16;

} // namespace quorvel
