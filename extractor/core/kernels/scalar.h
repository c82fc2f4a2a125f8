#pragma once

#include "commonrowsink.h"
#include "input/bytescan.h"
#include "input/commonline.h"
#include "input/linecheck.h"
#include "kernelset.h"

#include <QtEndian>

#include <cstring>

namespace quorvel::kernels {

// The plain set, which every build has and every processor runs: eight bytes at a time in a 64-bit
// word where that pays, byte by byte elsewhere. Every other set gives exactly what this one
// gives. It declines every common line (0: take the general way).
struct Scalar
{
    static constexpr KernelSet Set = KernelSet::Scalar;

    // Whether the sixteen bytes at `at` are all '0' to '9'.
    static bool allDigits16(const char *at)
    {
        bool digits = bytescan::allDigits(bytescan::load(at));
        digits &= bytescan::allDigits(bytescan::load(at + bytescan::WordSize));
        return digits;
    }

    static bool anyLowerCase(const char *at, qsizetype count)
    {
        return bytescan::anyLowerCase(at, count);
    }

    // Bit i set where the pair `first`, `second` starts at byte i, for the `places` bytes from
    // `at` (at most bytescan::MaskPlaces); reads one byte more, for the second character.
    static quint64 pairMask(const char *at, qsizetype places, char first, char second)
    {
        return bytescan::pairMask(at, places, first, second);
    }

    // Sixteen decimal digits as eight bytes of two digits each, the first in the high half; false
    // when a character is no such digit.
    static bool packDecimalBlock(const char *from, uchar *to)
    {
        if (!allDigits16(from))
            return false;
        for (qsizetype half = 0; half < 2; ++half) {
            const quint64 values =
                qFromLittleEndian<quint64>(from + half * bytescan::WordSize) - bytescan::Ones * '0';
            qToLittleEndian(bytescan::pairUp(values), to + half * bytescan::WordSize / 2);
        }
        return true;
    }

    // Sixteen hexadecimal digits of either case packed the same way; false when a character is
    // no digit. Notes which letter cases it met.
    static bool packHexBlock(const char *from, uchar *to, bool &upper, bool &lower)
    {
        bool valid = true;
        for (qsizetype half = 0; half < 2; ++half) {
            const bytescan::HexWord hex =
                bytescan::hexWord(qFromLittleEndian<quint64>(from + half * bytescan::WordSize));
            valid &= hex.valid;
            upper |= hex.upper;
            lower |= hex.lower;
            if (valid)
                qToLittleEndian(bytescan::pairUp(hex.values), to + half * bytescan::WordSize / 2);
        }
        return valid;
    }

    // Whether a record's middle of sixteen bytes joined from two parts is formed in registers
    // (joinWide()); the plain set moves the parts to their places instead.
    static constexpr bool JoinsInRegisters = false;

    // Adds the digits of at[0, count) to the sums; count is even and at least LineDigitBlock.
    static void addDigits(const char *at, qsizetype count, LineDigitSums &sums)
    {
        qsizetype i = 0;
        for (; i + LineDigitBlock <= count; i += LineDigitBlock)
            addBlock(at + i, sums);
        if (i < count) {
            // The rest, filled up with '0' digits, which add nothing.
            char block[LineDigitBlock];
            std::memset(block, '0', sizeof block);
            std::memcpy(block, at + i, size_t(count - i));
            addBlock(block, sums);
        }
    }

    // Common lines: see commonline.h. This set declines them all.
    static qsizetype wholeCommonLine(const char *) { return 0; }
    static qsizetype wholeCommonRecordLine(const char *, char, char, CommonRecordData &)
    {
        return 0;
    }
    static CommonLines takeCommonDataLines(QByteArrayView, qint64, qint64, CommonRowSink &)
    {
        return {};
    }

private:
    static void addBlock(const char *at, LineDigitSums &sums)
    {
        for (qsizetype half = 0; half < LineDigitBlock; half += bytescan::WordSize) {
            const bytescan::HexWord hex = bytescan::hexWord(qFromLittleEndian<quint64>(at + half));
            sums.valid &= hex.valid;
            for (int pair = 0; pair < 4; ++pair) {
                sums.high += unsigned(hex.values >> (16 * pair) & 0x0F);
                sums.low += unsigned(hex.values >> (16 * pair + 8) & 0x0F);
            }
        }
    }
};

} // namespace quorvel::kernels
