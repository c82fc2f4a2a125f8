#include "linecheck.h"

#include "bytescan.h"
#include "datafield.h"

#include <QtEndian>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>

namespace quorvel {

namespace {

// Count, two address bytes, type and checksum beside the data bytes.
constexpr qsizetype FrameBytes = 5;
constexpr qsizetype BlockSize = 16;

// Sums of the digit pairs of a block of 16 hexadecimal digits, kept apart so that a line's
// blocks can be added up before the bytes are: `high` adds the first digit of each pair, `low`
// the second; `valid` is false when a character is no digit of either case.
struct BlockSums
{
    quint32 high = 0;
    quint32 low = 0;
    bool valid = true;
};

void addShortDigits(const char *at, qsizetype count, BlockSums &sums);

#if defined(__SSE2__)

// The digits' values of a block, and a mask of the bytes that are digits of either case. Bytes
// from 0x80 are negative and fall outside both ranges.
inline __m128i blockValues(__m128i text, __m128i &isDigit)
{
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(text, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(text, _mm_set1_epi8('9' + 1)));
    // Letters of either case as lower case for the letter test.
    const __m128i folded = _mm_or_si128(text, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(folded, _mm_set1_epi8('f' + 1)));
    isDigit = _mm_or_si128(digit, letter);
    // A digit's value: its low nibble, plus 9 for a letter.
    return _mm_add_epi8(_mm_and_si128(text, _mm_set1_epi8(0x0F)),
                        _mm_and_si128(letter, _mm_set1_epi8(9)));
}

// Adds the digits of at[0, count) to the sums; count is even and at least BlockSize. The last
// block is read so that it ends with the text, its bytes counted already masked off.
inline void addDigits(const char *at, qsizetype count, BlockSums &sums)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstOfPair = _mm_set1_epi16(0x00FF);
    __m128i high = zero;
    __m128i low = zero;
    __m128i allDigits = _mm_set1_epi8(-1);
    const auto add = [&](__m128i text, __m128i counted) {
        __m128i isDigit;
        const __m128i values = _mm_andnot_si128(counted, blockValues(text, isDigit));
        allDigits = _mm_and_si128(allDigits, _mm_or_si128(isDigit, counted));
        high = _mm_add_epi64(high, _mm_sad_epu8(_mm_and_si128(values, firstOfPair), zero));
        low = _mm_add_epi64(low, _mm_sad_epu8(_mm_srli_epi16(values, 8), zero));
    };
    qsizetype i = 0;
    for (; i + BlockSize <= count; i += BlockSize)
        add(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at + i)), zero);
    if (i < count) {
        // Bytes [0, BlockSize - rest) of the last block were in the block before.
        alignas(16) static constexpr char Ramp[2 * BlockSize] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                                                 -1, -1, -1, -1, -1, -1, -1, -1};
        const qsizetype rest = count - i;
        const __m128i counted = _mm_loadu_si128(reinterpret_cast<const __m128i *>(Ramp + rest));
        add(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at + count - BlockSize)), counted);
    }
    sums.valid &= _mm_movemask_epi8(allDigits) == 0xFFFF;
    sums.high += quint32(_mm_cvtsi128_si32(high) + _mm_extract_epi16(high, 4));
    sums.low += quint32(_mm_cvtsi128_si32(low) + _mm_extract_epi16(low, 4));
}

#else

inline void addBlock(const char *at, BlockSums &sums)
{
    for (qsizetype half = 0; half < BlockSize; half += bytescan::WordSize) {
        const bytescan::HexWord hex = bytescan::hexWord(qFromLittleEndian<quint64>(at + half));
        sums.valid &= hex.valid;
        for (int pair = 0; pair < 4; ++pair) {
            sums.high += quint32(hex.values >> (16 * pair) & 0x0F);
            sums.low += quint32(hex.values >> (16 * pair + 8) & 0x0F);
        }
    }
}

inline void addDigits(const char *at, qsizetype count, BlockSums &sums)
{
    qsizetype i = 0;
    for (; i + BlockSize <= count; i += BlockSize)
        addBlock(at + i, sums);
    if (i < count)
        addShortDigits(at + i, count - i, sums);
}

#endif

// Fewer digits than a block, filled up with '0' digits, which add nothing.
void addShortDigits(const char *at, qsizetype count, BlockSums &sums)
{
    char block[BlockSize];
    std::memset(block, '0', sizeof block);
    std::memcpy(block, at, size_t(count));
    addDigits(block, BlockSize, sums);
}

} // namespace

bool lineIsIntact(QByteArrayView line)
{
    if (line.isEmpty())
        return true;
    const qsizetype digits = line.size() - ByteCountPosition;
    if (digits < DigitsPerByte * FrameBytes || digits % 2 != 0)
        return false;
    const auto digitAt = [&](qsizetype i) {
        const uchar c = uchar(line[ByteCountPosition + i]);
        const uchar folded = c | 0x20;
        return c >= '0' && c <= '9'             ? c - '0'
               : folded >= 'a' && folded <= 'f' ? folded - 'a' + 10
                                                : -1;
    };
    const int countHigh = digitAt(0);
    const int countLow = digitAt(1);
    if (countHigh < 0 || countLow < 0 ||
        digits != DigitsPerByte * (countHigh * 16 + countLow + FrameBytes))
        return false;

    BlockSums sums;
    const char *at = line.data() + ByteCountPosition;
    if (digits >= BlockSize)
        addDigits(at, digits, sums);
    else
        addShortDigits(at, digits, sums);
    return sums.valid && ((sums.high * 16 + sums.low) & 0xFF) == 0;
}

} // namespace quorvel
