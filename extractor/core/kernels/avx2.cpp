#include "avx2.h"

#if defined(QUORVEL_X86_KERNELS)

#include <immintrin.h>

// Built for processors with AVX2, called only where the processor has it.
#define WideTarget __attribute__((target("avx2")))

namespace quorvel::kernels {

namespace {

WideTarget inline __m256i loadWide(const char *at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(at));
}

// As hexDigits() and digitValues(), on 32 bytes.
WideTarget inline __m256i wideHexDigits(__m256i text, __m256i &letter)
{
    const __m256i digit = _mm256_and_si256(_mm256_cmpgt_epi8(text, _mm256_set1_epi8('0' - 1)),
                                           _mm256_cmpgt_epi8(_mm256_set1_epi8('9' + 1), text));
    const __m256i folded = _mm256_or_si256(text, _mm256_set1_epi8(0x20));
    letter = _mm256_and_si256(_mm256_cmpgt_epi8(folded, _mm256_set1_epi8('a' - 1)),
                              _mm256_cmpgt_epi8(_mm256_set1_epi8('f' + 1), folded));
    return _mm256_or_si256(digit, letter);
}

WideTarget inline __m256i wideDigitValues(__m256i text, __m256i letter)
{
    return _mm256_add_epi8(_mm256_and_si256(text, _mm256_set1_epi8(0x0F)),
                           _mm256_and_si256(letter, _mm256_set1_epi8(9)));
}

// The sum of the digit pairs of 32 digit values, where `lanes` marks the pairs counted: each
// pair is weighed to its byte's value in a 16-bit lane, and the lanes are summed in four words.
WideTarget inline __m256i widePairSums(__m256i values, __m256i lanes)
{
    const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi16(0x0110));
    return _mm256_sad_epu8(_mm256_and_si256(pairs, lanes), _mm256_setzero_si256());
}

} // namespace

WideTarget qsizetype Avx2::wholeCommonRecordLine(const char *at, char first, char second,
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
    const auto places = [&upper](char c) WideTarget {
        return quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(upper, _mm256_set1_epi8(c))));
    };
    data.pairs = places(first) & (places(second) >> 1);
    return length;
}

} // namespace quorvel::kernels

#endif
