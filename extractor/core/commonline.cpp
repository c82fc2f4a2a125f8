#include "commonline.h"

#include "linetext.h"
#include "listingchunk.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUORVEL_WIDE_REGISTERS 1
// Functions built for processors with AVX2, called only where the processor has it; the rest of
// the program keeps the instructions every x86-64 processor has.
#define QUORVEL_WIDE_TARGET __attribute__((target("avx2")))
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

// The length with its line end of the line at `at` when it can be a common line at all, else 0:
// a few byte compares that turn nearly every other line away before any wide work.
inline qsizetype commonFrame(const char *at)
{
    if (at[0] != Mark || at[1] != CountHigh || at[2] != CountLow)
        return 0;
    if (at[CommonLineLength] == Lf)
        return CommonLineLength + 1;
    return at[CommonLineLength] == Cr && at[CommonLineLength + 1] == Lf ? CommonLineLength + 2 : 0;
}

#if defined(__SSE2__)

constexpr qsizetype Wide = 16;

inline __m128i load(const char *at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// A line is read as three blocks: characters 1-16, 17-32 and 29-44, the last one's first four
// already in the second block and its last two the line end. Each block starts at the first
// digit of a pair.
constexpr qsizetype FirstBlock = 1;
constexpr qsizetype SecondBlock = 17;
constexpr qsizetype ThirdBlock = 29;
// The bytes of the third block that are not in the second and are no line end.
constexpr int ThirdBlockDigits = 0x3FF0;
// The data's bytes (characters 9-40) in each block.
constexpr int FirstBlockData = 0xFF00;
constexpr int ThirdBlockData = 0x0FF0;

// The bytes of a block that are hexadecimal digits of either case, and (in `letter`) those that
// are letters. Bytes from 0x80 are negative and fall outside every range.
inline __m128i hexDigits(__m128i text, __m128i &letter)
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
inline __m128i digitValues(__m128i text, __m128i letter)
{
    return _mm_add_epi8(_mm_and_si128(text, _mm_set1_epi8(0x0F)),
                        _mm_and_si128(letter, _mm_set1_epi8(9)));
}

// Whether every character 1-42 of a line with the common frame is a hexadecimal digit.
inline bool allHex(__m128i first, __m128i second, __m128i third)
{
    return _mm_movemask_epi8(_mm_and_si128(first, second)) == 0xFFFF &&
           (_mm_movemask_epi8(third) & ThirdBlockDigits) == ThirdBlockDigits;
}

// Whether the digit pairs of characters 1-42 add up to 0 modulo 256.
inline bool addsUpToZero(__m128i first, __m128i second, __m128i third)
{
    alignas(16) static constexpr char CountedBytes[Wide] = {0,  0,  0,  0,  -1, -1, -1, -1,
                                                            -1, -1, -1, -1, -1, -1, 0,  0};
    // At most 3 × 15 in a byte: the three blocks' values can be added before the pairs are.
    const __m128i sum =
        _mm_add_epi8(_mm_add_epi8(first, second), _mm_and_si128(third, load(CountedBytes)));
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_sad_epu8(_mm_and_si128(sum, _mm_set1_epi16(0x00FF)), zero);
    const __m128i low = _mm_sad_epu8(_mm_srli_epi16(sum, 8), zero);
    const __m128i total = _mm_add_epi64(_mm_slli_epi64(high, 4), low);
    return ((_mm_cvtsi128_si32(total) + _mm_extract_epi16(total, 4)) & 0xFF) == 0;
}

// The data's 32 bytes out of the three blocks: 9-16 end the first, 17-32 are the second, 33-40
// lie in the third from its fifth byte on.
inline __m128i dataStart(__m128i first, __m128i second)
{
    return _mm_or_si128(_mm_srli_si128(first, 8), _mm_slli_si128(second, 8));
}

inline __m128i dataEnd(__m128i second, __m128i third)
{
    return _mm_or_si128(_mm_srli_si128(second, 8), _mm_slli_si128(_mm_srli_si128(third, 4), 8));
}

// The data's letters of a block: all of them, and the lower-case ones, whose 0x20 bit a shift by
// two moves to the byte's top bit.
inline void noteLetters(__m128i text, __m128i letter, int dataBytes, int &upper, int &lower)
{
    const int letters = _mm_movemask_epi8(letter) & dataBytes;
    const int lowerLetters =
        _mm_movemask_epi8(_mm_and_si128(letter, _mm_slli_epi16(text, 2))) & dataBytes;
    upper |= letters & ~lowerLetters;
    lower |= lowerLetters;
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

// A line with the common frame read as its three blocks: the characters, which of them are
// letters, and their digit values.
struct LineBlocks
{
    __m128i first, second, third;
    __m128i letter1, letter2, letter3;
    __m128i values1, values2, values3;
};

// Reads the blocks of the line at `at`; true when the line is a whole record (all hexadecimal
// digits, the checksum adding up).
Q_ALWAYS_INLINE bool readWholeRecord(const char *at, LineBlocks &b)
{
    b.first = load(at + FirstBlock);
    b.second = load(at + SecondBlock);
    b.third = load(at + ThirdBlock);
    const __m128i hex1 = hexDigits(b.first, b.letter1);
    const __m128i hex2 = hexDigits(b.second, b.letter2);
    const __m128i hex3 = hexDigits(b.third, b.letter3);
    b.values1 = digitValues(b.first, b.letter1);
    b.values2 = digitValues(b.second, b.letter2);
    b.values3 = digitValues(b.third, b.letter3);
    return allHex(hex1, hex2, hex3) && addsUpToZero(b.values1, b.values2, b.values3);
}

qsizetype wholeCommonLine(const char *at)
{
    const qsizetype length = commonFrame(at);
    LineBlocks blocks;
    return length > 0 && readWholeRecord(at, blocks) ? length : 0;
}

qsizetype wholeCommonRecordLine(const char *at, char first, char second, CommonRecordData &data)
{
    const qsizetype length = commonFrame(at);
    LineBlocks b;
    if (length == 0 || !readWholeRecord(at, b))
        return 0;
    // A letter loses its lower-case bit; digits are no letters and keep theirs.
    const __m128i lowerCaseBit = _mm_set1_epi8(0x20);
    const auto upper = [&lowerCaseBit](__m128i text, __m128i letter) {
        return _mm_andnot_si128(_mm_and_si128(letter, lowerCaseBit), text);
    };
    const __m128i middle = upper(b.second, b.letter2);
    const __m128i start = dataStart(upper(b.first, b.letter1), middle);
    const __m128i end = dataEnd(middle, upper(b.third, b.letter3));
    // Any lower-case letter in the line (in its address or checksum too, which changes nothing
    // but the way).
    const __m128i lowerLetters = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(b.letter1, b.first), _mm_and_si128(b.letter2, b.second)),
        _mm_and_si128(b.letter3, b.third));
    if (_mm_movemask_epi8(_mm_slli_epi16(lowerLetters, 2)) == 0) {
        data.text = at + CommonDataPosition;
    } else {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(data.upper), start);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(data.upper + Wide), end);
        data.text = data.upper;
    }
    const auto places = [&start, &end](char c) {
        const __m128i wanted = _mm_set1_epi8(c);
        return quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(start, wanted))) |
               quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(end, wanted))) << Wide;
    };
    // A pair starts where its second character follows its first; the last character starts none.
    data.pairs = places(first) & (places(second) >> 1);
    return length;
}

#if defined(QUORVEL_WIDE_REGISTERS)

namespace {

QUORVEL_WIDE_TARGET inline __m256i loadWide(const char *at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
}

// As hexDigits() and digitValues(), on 32 bytes.
QUORVEL_WIDE_TARGET inline __m256i wideHexDigits(__m256i text, __m256i &letter)
{
    const __m256i digit = _mm256_and_si256(_mm256_cmpgt_epi8(text, _mm256_set1_epi8('0' - 1)),
                                           _mm256_cmpgt_epi8(_mm256_set1_epi8('9' + 1), text));
    const __m256i folded = _mm256_or_si256(text, _mm256_set1_epi8(0x20));
    letter = _mm256_and_si256(_mm256_cmpgt_epi8(folded, _mm256_set1_epi8('a' - 1)),
                              _mm256_cmpgt_epi8(_mm256_set1_epi8('f' + 1), folded));
    return _mm256_or_si256(digit, letter);
}

QUORVEL_WIDE_TARGET inline __m256i wideDigitValues(__m256i text, __m256i letter)
{
    return _mm256_add_epi8(_mm256_and_si256(text, _mm256_set1_epi8(0x0F)),
                           _mm256_and_si256(letter, _mm256_set1_epi8(9)));
}

// The sum of the digit pairs of 32 digit values, where `lanes` marks the pairs counted: each
// pair is weighed to its byte's value in a 16-bit lane, and the lanes are summed in four words.
QUORVEL_WIDE_TARGET inline __m256i widePairSums(__m256i values, __m256i lanes)
{
    const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi16(0x0110));
    return _mm256_sad_epu8(_mm256_and_si256(pairs, lanes), _mm256_setzero_si256());
}

} // namespace

QUORVEL_WIDE_TARGET qsizetype wholeCommonRecordLineWide(const char *at, char first, char second,
                                                        CommonRecordData &data)
{
    const qsizetype length = commonFrame(at);
    if (length == 0)
        return 0;
    // Characters 1-32 and 11-42 hold every digit of the line; the pairs of 33-42 are the last
    // five of the second block's sixteen.
    constexpr int HeadStart = 1;
    constexpr int TailStart = 11;
    const __m256i head = loadWide(at + HeadStart);
    const __m256i tail = loadWide(at + TailStart);
    __m256i headLetter;
    __m256i tailLetter;
    const __m256i hex =
        _mm256_and_si256(wideHexDigits(head, headLetter), wideHexDigits(tail, tailLetter));
    if (_mm256_movemask_epi8(hex) != -1)
        return 0;
    const __m256i sums = _mm256_add_epi64(
        widePairSums(wideDigitValues(head, headLetter), _mm256_set1_epi16(-1)),
        widePairSums(wideDigitValues(tail, tailLetter),
                     _mm256_setr_epi16(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1)));
    const __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    if (((_mm_cvtsi128_si32(halves) + _mm_extract_epi16(halves, 4)) & 0xFF) != 0)
        return 0;
    // The data, every character a digit: the letters are those above '9'.
    const __m256i text = loadWide(at + CommonDataPosition);
    const __m256i letter = _mm256_cmpgt_epi8(text, _mm256_set1_epi8('9'));
    const __m256i upper =
        _mm256_andnot_si256(_mm256_and_si256(letter, _mm256_set1_epi8(0x20)), text);
    // A lower-case letter has its 0x20 bit, which a shift by two moves to the byte's top bit.
    if (_mm256_movemask_epi8(_mm256_slli_epi16(_mm256_and_si256(letter, text), 2)) == 0) {
        data.text = at + CommonDataPosition;
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(data.upper), upper);
        data.text = data.upper;
    }
    const auto places = [&upper](char c) QUORVEL_WIDE_TARGET {
        return quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(upper, _mm256_set1_epi8(c))));
    };
    data.pairs = places(first) & (places(second) >> 1);
    return length;
}

bool processorHasWideRegisters()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#else

qsizetype wholeCommonRecordLineWide(const char *at, char first, char second, CommonRecordData &data)
{
    return wholeCommonRecordLine(at, first, second, data);
}

bool processorHasWideRegisters()
{
    return false;
}

#endif

CommonRecordLineReader commonRecordLineReader()
{
    return processorHasWideRegisters() ? wholeCommonRecordLineWide : wholeCommonRecordLine;
}

CommonLines takeCommonDataLines(QByteArrayView text, qint64 startLimit, qint64 firstLine,
                                LineText &intermediate, ListingChunk &listing)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    if (text.size() < CommonLineReach || startLimit <= 0 || wholeCommonLine(begin) == 0)
        return {};
    PackedTexts *const rows = listing.packedRows(CommonDataLength);
    if (!rows)
        return {};
    // Room for as many lines as can begin before the limit, each at least a line and LF long.
    const qsizetype most =
        std::min<qint64>(text.size(), startLimit + CommonLineReach) / (CommonLineLength + 1) + 1;
    char *const data = intermediate.room(most * CommonDataLineLength);
    uchar *const packed = rows->rowRoom(most);
    qsizetype taken = 0;
    const char *at = begin;
    while (at + CommonLineReach <= end && at - begin < startLimit) {
        const qsizetype length = commonFrame(at);
        if (length == 0)
            break;
        LineBlocks b;
        if (!readWholeRecord(at, b))
            break;
        int upper = 0;
        int lower = 0;
        noteLetters(b.first, b.letter1, FirstBlockData, upper, lower);
        noteLetters(b.second, b.letter2, 0xFFFF, upper, lower);
        noteLetters(b.third, b.letter3, ThirdBlockData, upper, lower);
        if (!rows->takesLetters(upper != 0, lower != 0))
            break;
        char *const line = data + taken * CommonDataLineLength;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line), dataStart(b.first, b.second));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line + Wide), dataEnd(b.second, b.third));
        line[CommonDataLength] = Cr;
        line[CommonDataLength + 1] = Lf;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(packed + taken * (CommonDataLength / 2)),
                         _mm_packus_epi16(pairsOf(dataStart(b.values1, b.values2)),
                                          pairsOf(dataEnd(b.values2, b.values3))));
        ++taken;
        at += length;
    }
    intermediate.added(taken * CommonDataLineLength);
    listing.addPackedRows(firstLine, taken, CommonDataLength);
    return {taken, at - begin};
}

#else

// Without wide compares every line goes the general way.
qsizetype wholeCommonLine(const char *)
{
    return 0;
}

qsizetype wholeCommonRecordLine(const char *, char, char, CommonRecordData &)
{
    return 0;
}

CommonLines takeCommonDataLines(QByteArrayView, qint64, qint64, LineText &, ListingChunk &)
{
    return {};
}

#endif

} // namespace quorvel
