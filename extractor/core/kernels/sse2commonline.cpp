#include "sse2.h"

#if defined(QUORVEL_X86_KERNELS)

#include <algorithm>

namespace quorvel::kernels {

namespace {

inline __m128i load(const char *at)
{
    return Sse2::load(at);
}

constexpr qsizetype Wide = Sse2::Wide;
constexpr char Cr = '\r';
constexpr char Lf = '\n';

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
    const __m128i hex1 = Sse2::hexDigits(b.first, b.letter1);
    const __m128i hex2 = Sse2::hexDigits(b.second, b.letter2);
    const __m128i hex3 = Sse2::hexDigits(b.third, b.letter3);
    b.values1 = Sse2::digitValues(b.first, b.letter1);
    b.values2 = Sse2::digitValues(b.second, b.letter2);
    b.values3 = Sse2::digitValues(b.third, b.letter3);
    return allHex(hex1, hex2, hex3) && addsUpToZero(b.values1, b.values2, b.values3);
}

} // namespace

qsizetype Sse2::wholeCommonLine(const char *at)
{
    const qsizetype length = commonFrame(at);
    LineBlocks blocks;
    return length > 0 && readWholeRecord(at, blocks) ? length : 0;
}

qsizetype Sse2::wholeCommonRecordLine(const char *at, char first, char second,
                                      CommonRecordData &data)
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

CommonLines Sse2::takeCommonDataLines(QByteArrayView text, qint64 startLimit, qint64 firstLine,
                                      CommonRowSink &rows)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    if (text.size() < CommonLineReach || startLimit <= 0 || wholeCommonLine(begin) == 0)
        return {};
    // Room for as many lines as can begin before the limit, each at least a line and LF long.
    const qsizetype most =
        std::min<qint64>(text.size(), startLimit + CommonLineReach) / (CommonLineLength + 1) + 1;
    CommonRowSink::Room room = rows.room(most);
    if (!room.packed)
        return {};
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
        if (!packsWith(room.letters, upper != 0, lower != 0))
            break;
        char *const line = room.text + taken * CommonDataLineLength;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line), dataStart(b.first, b.second));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line + Wide), dataEnd(b.second, b.third));
        line[CommonDataLength] = Cr;
        line[CommonDataLength + 1] = Lf;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(room.packed + taken * (CommonDataLength / 2)),
                         _mm_packus_epi16(Sse2::pairsOf(dataStart(b.values1, b.values2)),
                                          Sse2::pairsOf(dataEnd(b.values2, b.values3))));
        ++taken;
        at += length;
    }
    rows.taken(firstLine, taken, room.letters);
    return {taken, at - begin};
}

} // namespace quorvel::kernels

#endif
