#pragma once

#include "kernelset.h"

#if defined(QUORVEL_X86_KERNELS)

#include "commonrowsink.h"
#include "input/bytescan.h"
#include "input/commonline.h"
#include "input/linecheck.h"

#include <emmintrin.h>

#include <cstring>

namespace quorvel::kernels {

// The x86-64 baseline: sixteen bytes at a time in SSE2 registers, which every x86-64 processor
// has. Gives exactly what the plain set gives (kernels/scalar.h says what each kernel does).
struct Sse2
{
    static constexpr KernelSet Set = KernelSet::Sse2;
    static constexpr qsizetype Wide = 16;

    static __m128i load(const char *at)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    }

    static bool allDigits16(const char *at)
    {
        const __m128i values = _mm_sub_epi8(load(at), _mm_set1_epi8('0'));
        const __m128i nine = _mm_set1_epi8(9);
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(values, nine), nine)) == 0xFFFF;
    }

    static bool anyLowerCase(const char *at, qsizetype count)
    {
        if (count < Wide)
            return bytescan::anyLowerCase(at, count);
        const auto lowerIn = [](const char *from) {
            const __m128i fromA = _mm_sub_epi8(load(from), _mm_set1_epi8('a'));
            const __m128i last = _mm_set1_epi8('z' - 'a');
            return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(fromA, last), fromA));
        };
        int found = 0;
        qsizetype block = 0;
        for (; block + Wide <= count; block += Wide)
            found |= lowerIn(at + block);
        if (block < count)
            found |= lowerIn(at + count - Wide); // the rest, overlapping
        return found != 0;
    }

    static quint64 pairMask(const char *at, qsizetype places, char first, char second)
    {
        if (places < Wide)
            return bytescan::pairMask(at, places, first, second);
        quint64 mask = 0;
        qsizetype block = 0;
        for (; block + Wide <= places; block += Wide)
            mask |= quint64(pairsAt(at + block, first, second)) << block;
        if (block < places) {
            // The rest in one step: the last Wide places, less those already looked at.
            const unsigned last = pairsAt(at + places - Wide, first, second);
            mask |= quint64(last >> (Wide - (places - block))) << block;
        }
        return mask;
    }

    static bool packDecimalBlock(const char *from, uchar *to)
    {
        const __m128i values = _mm_sub_epi8(load(from), _mm_set1_epi8('0'));
        const __m128i nine = _mm_set1_epi8(9);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(values, nine), nine)) != 0xFFFF)
            return false;
        const __m128i pairs = pairsOf(values);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(pairs, pairs));
        return true;
    }

    static bool packHexBlock(const char *from, uchar *to, bool &upper, bool &lower)
    {
        const __m128i text = load(from);
        const auto inRange = [&text](char first, char last) {
            return _mm_and_si128(_mm_cmpgt_epi8(text, _mm_set1_epi8(char(first - 1))),
                                 _mm_cmplt_epi8(text, _mm_set1_epi8(char(last + 1))));
        };
        const __m128i digits = inRange('0', '9');
        const __m128i upperLetters = inRange('A', 'F');
        const __m128i lowerLetters = inRange('a', 'f');
        const __m128i letters = _mm_or_si128(upperLetters, lowerLetters);
        if (_mm_movemask_epi8(_mm_or_si128(digits, letters)) != 0xFFFF)
            return false;
        upper |= _mm_movemask_epi8(upperLetters) != 0;
        lower |= _mm_movemask_epi8(lowerLetters) != 0;
        const __m128i pairs = pairsOf(digitValues(text, letters));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(pairs, pairs));
        return true;
    }

    // A read of bytes that some moves just wrote in parts waits until they are done, so a middle
    // of Wide bytes joined from two parts is formed in registers and written in one move: the
    // `split` characters before `headEnd`, then the Wide - split at `tail` (0 < split < Wide).
    // Reads the Wide bytes before headEnd and at tail.
    static constexpr bool JoinsInRegisters = bytescan::LittleEndian;
    static void joinWide(char *middle, const char *headEnd, qsizetype split, const char *tail)
    {
        using Bytes = unsigned __int128;
        Bytes head;
        Bytes rest;
        std::memcpy(&head, headEnd - Wide, Wide);
        std::memcpy(&rest, tail, Wide);
        // The head's characters end its Wide bytes and begin the middle; the rest follow them.
        const Bytes joined = (head >> (8 * (Wide - split))) | (rest << (8 * split));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(middle),
                         _mm_set_epi64x(qint64(quint64(joined >> 64)), qint64(quint64(joined))));
    }

    // Adds the digits of at[0, count) to the sums; count is even and at least LineDigitBlock. The
    // last block is read so that it ends with the text, its bytes counted already masked off.
    static void addDigits(const char *at, qsizetype count, LineDigitSums &sums)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i firstOfPair = _mm_set1_epi16(0x00FF);
        __m128i high = zero;
        __m128i low = zero;
        __m128i allHex = _mm_set1_epi8(-1);
        const auto add = [&](__m128i text, __m128i counted) {
            __m128i letter;
            const __m128i isHex = hexDigits(text, letter);
            const __m128i values = _mm_andnot_si128(counted, digitValues(text, letter));
            allHex = _mm_and_si128(allHex, _mm_or_si128(isHex, counted));
            high = _mm_add_epi64(high, _mm_sad_epu8(_mm_and_si128(values, firstOfPair), zero));
            low = _mm_add_epi64(low, _mm_sad_epu8(_mm_srli_epi16(values, 8), zero));
        };
        qsizetype i = 0;
        for (; i + Wide <= count; i += Wide)
            add(load(at + i), zero);
        if (i < count) {
            // Bytes [0, Wide - rest) of the last block were in the block before.
            alignas(16) static constexpr char Ramp[2 * Wide] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                                -1, -1, -1, -1, -1, -1, -1, -1};
            add(load(at + count - Wide), load(Ramp + (count - i)));
        }
        sums.valid &= _mm_movemask_epi8(allHex) == 0xFFFF;
        sums.high += unsigned(_mm_cvtsi128_si32(high) + _mm_extract_epi16(high, 4));
        sums.low += unsigned(_mm_cvtsi128_si32(low) + _mm_extract_epi16(low, 4));
    }

    // Common lines: see commonline.h (kernels/sse2commonline.cpp).
    static qsizetype wholeCommonLine(const char *at);
    static qsizetype wholeCommonRecordLine(const char *at, char first, char second,
                                           CommonRecordData &data);
    static CommonLines takeCommonDataLines(QByteArrayView text, qint64 startLimit, qint64 firstLine,
                                           CommonRowSink &rows);

    // The bytes of a block that are hexadecimal digits of either case, and (in `letter`) those
    // that are letters. Bytes from 0x80 are negative and fall outside every range.
    static __m128i hexDigits(__m128i text, __m128i &letter)
    {
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(text, _mm_set1_epi8('0' - 1)),
                                            _mm_cmplt_epi8(text, _mm_set1_epi8('9' + 1)));
        // Letters of either case as lower case for the letter test.
        const __m128i folded = _mm_or_si128(text, _mm_set1_epi8(0x20));
        letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                               _mm_cmplt_epi8(folded, _mm_set1_epi8('f' + 1)));
        return _mm_or_si128(digit, letter);
    }

    // A digit's value: its low nibble, plus 9 for a letter.
    static __m128i digitValues(__m128i text, __m128i letter)
    {
        return _mm_add_epi8(_mm_and_si128(text, _mm_set1_epi8(0x0F)),
                            _mm_and_si128(letter, _mm_set1_epi8(9)));
    }

    // Sixteen digit values as eight 16-bit lanes of two digits each, the first in the high half.
    static __m128i pairsOf(__m128i values)
    {
        return _mm_and_si128(_mm_or_si128(_mm_slli_epi16(values, 4), _mm_srli_epi16(values, 8)),
                             _mm_set1_epi16(0x00FF));
    }

private:
    // Bit i set where the pair `first`, `second` starts at byte i of the Wide bytes from `at`;
    // reads one byte more, for the second character.
    static unsigned pairsAt(const char *at, char first, char second)
    {
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(load(at), _mm_set1_epi8(first)),
                                           _mm_cmpeq_epi8(load(at + 1), _mm_set1_epi8(second)));
        return unsigned(_mm_movemask_epi8(both));
    }
};

} // namespace quorvel::kernels

#endif
