/*
 * Checks a line's length against its byte count first, then has the kernel set check and add up
 * the digits. The sums are turned into a byte total only at the end.
 */
#include "input/linecheck.h"

#include "input/datafield.h"
#include "kernels/dispatch.h"

#include <cstring>

namespace quorvel {

namespace {

// Count, two address bytes, type and checksum beside the data bytes.
constexpr qsizetype FrameBytes = 5;

} // namespace

template<class Kernels> bool lineIsIntact(QByteArrayView line)
{
    if (line.isEmpty())
        return true;
    const qsizetype digits = line.size() - ByteCountPosition;
    if (digits < DigitsPerByte * FrameBytes || digits % 2 != 0)
        return false;
    const auto digitAt = [&](qsizetype i) {
        const uchar c = uchar(line[ByteCountPosition + i]);
        // Setting bit 0x20 maps 'A' (0x41) to 'a' (0x61), so one range covers both cases.
        const uchar folded = c | 0x20;
        return c >= '0' && c <= '9'             ? c - '0'
               : folded >= 'a' && folded <= 'f' ? folded - 'a' + 10
                                                : -1;
    };
    const int countHigh = digitAt(0);
    const int countLow = digitAt(1);
    // Byte count 10 demands 2 * (16 + 5) = 42 digits after the mark.
    if (countHigh < 0 || countLow < 0 ||
        digits != DigitsPerByte * (countHigh * 16 + countLow + FrameBytes))
        return false;

    LineDigitSums sums;
    const char *const at = line.data() + ByteCountPosition;
    // addDigits() needs at least a full block; an end record has only 10 digits.
    if (digits >= LineDigitBlock) {
        Kernels::addDigits(at, digits, sums);
    } else {
        // Fewer digits than a block, filled up with '0' digits, which add nothing.
        char block[LineDigitBlock];
        std::memset(block, '0', sizeof block);
        std::memcpy(block, at, size_t(digits));
        Kernels::addDigits(block, LineDigitBlock, sums);
    }
    // For :00000001FF high is 15 and low 16, so 15 * 16 + 16 = 256, which is 0 modulo 256.
    return sums.valid && ((sums.high * 16 + sums.low) & 0xFF) == 0;
}

#define QUORVEL_INSTANTIATE(Kernels) template bool lineIsIntact<Kernels>(QByteArrayView line);
// The template's body is only in this file, so each kernel set must be instantiated here to link.
QUORVEL_FOR_EACH_KERNEL_SET(QUORVEL_INSTANTIATE)
#undef QUORVEL_INSTANTIATE

} // namespace quorvel
