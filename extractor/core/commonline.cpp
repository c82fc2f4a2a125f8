#include "commonline.h"

#include "linetext.h"
#include "listingchunk.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

constexpr char Mark = ':';
constexpr char CountHigh = '1';
constexpr char CountLow = '0';
constexpr char Cr = '\r';
constexpr char Lf = '\n';

// Whether the bytes at `at` can be a common line at all: four byte compares that turn nearly
// every other line away before any wide work.
inline bool hasCommonFrame(const char *at)
{
    return at[0] == Mark && at[1] == CountHigh && at[2] == CountLow && at[CommonLineLength] == Cr &&
           at[CommonLineLength + 1] == Lf;
}

#if defined(__SSE2__)

constexpr qsizetype Wide = 16;

inline __m128i load(const char *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// Sixteen characters as hexadecimal digits: each one's value (its low nibble, plus 9 for a
// letter), with masks of the bytes that are digits of either case and of the letters. Bytes from
// 0x80 are negative and fall outside every range.
struct WideDigits
{
    __m128i values;
    __m128i isHex;
    __m128i isLetter;
};

inline WideDigits wideDigits(__m128i text)
{
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(text, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(text, _mm_set1_epi8('9' + 1)));
    // Letters of either case as lower case for the letter test.
    const __m128i folded = _mm_or_si128(text, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(folded, _mm_set1_epi8('f' + 1)));
    const __m128i values = _mm_add_epi8(_mm_and_si128(text, _mm_set1_epi8(0x0F)),
                                        _mm_and_si128(letter, _mm_set1_epi8(9)));
    return {values, _mm_or_si128(digit, letter), letter};
}

// The line read as three blocks: characters 1-16, 17-32 and 29-44, the last one's first four
// already in the second block and its last two the line end. Each block starts at the first
// digit of a pair.
struct LineBlocks
{
    __m128i text[3];
    WideDigits digits[3];
};

constexpr qsizetype BlockStarts[3] = {1, 17, 29};
// The bytes of the third block that are not in the second and are no line end.
constexpr int ThirdBlockDigits = 0x3FF0;

inline LineBlocks lineBlocks(const char *at)
{
    LineBlocks blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.text[i] = load(at + BlockStarts[i]);
        blocks.digits[i] = wideDigits(blocks.text[i]);
    }
    return blocks;
}

// Whether every character 1-42 of a line with the common frame is a hexadecimal digit and the
// digit pairs add up to 0 modulo 256.
inline bool isWholeRecord(const LineBlocks &blocks)
{
    alignas(16) static constexpr char CountedBytes[Wide] = {0,  0,  0,  0,  -1, -1, -1, -1,
                                                            -1, -1, -1, -1, -1, -1, 0,  0};
    const int hex =
        _mm_movemask_epi8(_mm_and_si128(blocks.digits[0].isHex, blocks.digits[1].isHex));
    const int third = _mm_movemask_epi8(blocks.digits[2].isHex) & ThirdBlockDigits;
    // At most 3 × 15 in a byte: the three blocks' values can be added before the pairs are.
    const __m128i sum = _mm_add_epi8(_mm_add_epi8(blocks.digits[0].values, blocks.digits[1].values),
                                     _mm_and_si128(blocks.digits[2].values, load(CountedBytes)));
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_sad_epu8(_mm_and_si128(sum, _mm_set1_epi16(0x00FF)), zero);
    const __m128i low = _mm_sad_epu8(_mm_srli_epi16(sum, 8), zero);
    const __m128i total = _mm_add_epi64(_mm_slli_epi64(high, 4), low);
    const int bytesSum = _mm_cvtsi128_si32(total) + _mm_extract_epi16(total, 4);
    return hex == 0xFFFF && third == ThirdBlockDigits && (bytesSum & 0xFF) == 0;
}

// The 32 data characters (9-40) out of the blocks: 9-16 end the first, 17-32 are the second,
// 33-40 lie in the third from its fifth byte on.
struct DataBlocks
{
    __m128i first;
    __m128i second;
};

inline DataBlocks dataOf(const __m128i (&blocks)[3])
{
    return {_mm_or_si128(_mm_srli_si128(blocks[0], 8), _mm_slli_si128(blocks[1], 8)),
            _mm_or_si128(_mm_srli_si128(blocks[1], 8),
                         _mm_slli_si128(_mm_srli_si128(blocks[2], 4), 8))};
}

// Whether the data holds letters of upper and of lower case: a letter's 0x20 bit is set in lower
// case.
struct LetterCases
{
    bool upper;
    bool lower;
};

inline LetterCases letterCases(const DataBlocks &letters, const DataBlocks &chars)
{
    const __m128i lowerBit = _mm_set1_epi8(0x20);
    const auto lowerOf = [&](__m128i isLetter, __m128i text) {
        return _mm_and_si128(isLetter, _mm_cmpeq_epi8(_mm_and_si128(text, lowerBit), lowerBit));
    };
    const int lower = _mm_movemask_epi8(
        _mm_or_si128(lowerOf(letters.first, chars.first), lowerOf(letters.second, chars.second)));
    const int any = _mm_movemask_epi8(_mm_or_si128(letters.first, letters.second));
    return {(any & ~lower) != 0, lower != 0};
}

// Sixteen digit values as eight bytes of two digits each, the first in the high half.
inline __m128i pairsOf(__m128i values)
{
    return _mm_and_si128(_mm_or_si128(_mm_slli_epi16(values, 4), _mm_srli_epi16(values, 8)),
                         _mm_set1_epi16(0x00FF));
}

#endif

} // namespace

#if defined(__SSE2__)

bool isWholeCommonLine(const char *at)
{
    return hasCommonFrame(at) && isWholeRecord(lineBlocks(at));
}

qsizetype takeCommonDataLines(QByteArrayView text, qint64 startLimit, qint64 firstLine,
                              LineText &intermediate, ListingChunk &listing)
{
    const qsizetype most = std::min<qint64>(text.size() / CommonLineStep,
                                            (startLimit + CommonLineStep - 1) / CommonLineStep);
    if (most <= 0 || !isWholeCommonLine(text.data()))
        return 0;
    PackedTexts *const rows = listing.packedRows(CommonDataLength);
    if (!rows)
        return 0;
    char *const data = intermediate.room(most * CommonDataLineLength);
    uchar *const packed = rows->rowRoom(most);
    qsizetype taken = 0;
    for (const char *at = text.data(); taken < most; ++taken, at += CommonLineStep) {
        if (!hasCommonFrame(at))
            break;
        const LineBlocks blocks = lineBlocks(at);
        if (!isWholeRecord(blocks))
            break;
        const DataBlocks chars = dataOf(blocks.text);
        const DataBlocks letters = dataOf(
            {blocks.digits[0].isLetter, blocks.digits[1].isLetter, blocks.digits[2].isLetter});
        const auto [upper, lower] = letterCases(letters, chars);
        if (!rows->takesLetters(upper, lower))
            break;
        char *const line = data + taken * CommonDataLineLength;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line), chars.first);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line + Wide), chars.second);
        line[CommonDataLength] = Cr;
        line[CommonDataLength + 1] = Lf;
        const DataBlocks values =
            dataOf({blocks.digits[0].values, blocks.digits[1].values, blocks.digits[2].values});
        _mm_storeu_si128(reinterpret_cast<__m128i *>(packed + taken * (CommonDataLength / 2)),
                         _mm_packus_epi16(pairsOf(values.first), pairsOf(values.second)));
    }
    intermediate.added(taken * CommonDataLineLength);
    listing.addPackedRows(firstLine, taken, CommonDataLength);
    return taken;
}

#else

// Without wide compares every line goes the general way.
bool isWholeCommonLine(const char *)
{
    return false;
}

qsizetype takeCommonDataLines(QByteArrayView, qint64, qint64, LineText &, ListingChunk &)
{
    return 0;
}

#endif

qsizetype wholeCommonLines(QByteArrayView text, qint64 startLimit)
{
    const qsizetype most = std::min<qint64>(text.size() / CommonLineStep,
                                            (startLimit + CommonLineStep - 1) / CommonLineStep);
    qsizetype lines = 0;
    while (lines < most && isWholeCommonLine(text.data() + lines * CommonLineStep))
        ++lines;
    return lines;
}

} // namespace quorvel
