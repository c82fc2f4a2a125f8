#pragma once

#include <QtGlobal>

#include <bit>
#include <cstring>

// Byte work on eight bytes at a time in one 64-bit word, which every processor does alike (the
// plain kernel set is made of it; the wider sets are in kernels/). The per-line work of a run is a
// handful of short scans and copies over random hexadecimal digits, where byte loops are slow and
// full of mispredicted branches, where a library call costs more than the work, and where the
// compiler does not vectorise at every optimisation level.
namespace quorvel::bytescan {

constexpr quint64 Ones = 0x0101010101010101;
constexpr quint64 HighBits = 0x8080808080808080;
constexpr quint64 LowSeven = 0x7F7F7F7F7F7F7F7F;
constexpr qsizetype WordSize = 8;

// In the byte masks below, the flag of the text's byte i is the high bit of the word's byte i
// in memory order.
constexpr bool LittleEndian = std::endian::native == std::endian::little;

inline quint64 load(const char *at)
{
    quint64 word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The high bit of every byte that is zero, and no other bit.
inline quint64 zeroBytes(quint64 word)
{
    return ~(((word & LowSeven) + LowSeven) | word | LowSeven);
}

inline quint64 bytesEqualTo(quint64 word, char c)
{
    return zeroBytes(word ^ (Ones * uchar(c)));
}

// Whether all eight bytes are '0' to '9': the high nibble is 3 and adding 6 to the low nibble
// does not carry into it.
inline bool allDigits(quint64 word)
{
    constexpr quint64 HighNibbles = 0xF0F0F0F0F0F0F0F0;
    constexpr quint64 Threes = Ones * 0x30;
    return (word & HighNibbles) == Threes && ((word + Ones * 6) & HighNibbles) == Threes;
}

inline bool allDigits(const char *at, qsizetype count)
{
    bool digits = true;
    qsizetype i = 0;
    for (; i + WordSize <= count; i += WordSize)
        digits &= allDigits(load(at + i));
    if (i < count && count >= WordSize)
        return digits && allDigits(load(at + count - WordSize)); // the rest, overlapping
    for (; i < count; ++i)
        digits &= unsigned(uchar(at[i]) - '0') <= 9u;
    return digits;
}

// Whether any byte is 'a' to 'z'.
inline bool anyLowerCase(const char *at, qsizetype count)
{
    quint64 found = 0;
    qsizetype i = 0;
    for (; i + WordSize <= count; i += WordSize) {
        const quint64 word = load(at + i);
        // Bytes of 0x80 and above are cleared first, so that adding cannot carry between bytes.
        const quint64 low = word & LowSeven;
        const quint64 aboveZ = low + Ones * (0x80 - 'z' - 1);
        const quint64 fromA = low + Ones * (0x80 - 'a');
        found |= fromA & ~aboveZ & ~word & HighBits;
    }
    for (; i < count; ++i)
        found |= unsigned(uchar(at[i]) - 'a') < 26u;
    return found != 0;
}

// The high bit of every byte from lo to hi; the bytes must be below 0x80.
constexpr quint64 bytesInRange(quint64 word, uchar lo, uchar hi)
{
    return (word + Ones * (0x80 - lo)) & ~(word + Ones * (0x7F - hi)) & HighBits;
}

// What eight characters hold as hexadecimal digits.
struct HexWord
{
    bool valid;     // all eight are digits of either case
    bool upper;     // some are the letters A-F
    bool lower;     // some are the letters a-f
    quint64 values; // each digit's value in its byte, when valid
};

// `word` holds the first character in its low byte (a little-endian load).
inline HexWord hexWord(quint64 word)
{
    if (word & HighBits)
        return {false, false, false, 0};
    const quint64 digits = bytesInRange(word, '0', '9');
    const quint64 upper = bytesInRange(word, 'A', 'F');
    const quint64 lower = bytesInRange(word, 'a', 'f');
    // '0'-'9' have bit 6 clear, letters of either case set: a letter's low nibble plus 9.
    const quint64 values = (word & (Ones * 0x0F)) + ((word >> 6) & Ones) * 9;
    return {(digits | upper | lower) == HighBits, upper != 0, lower != 0, values};
}

// The index of the first byte flagged in a byte mask.
inline int firstFlagged(quint64 mask)
{
    return LittleEndian ? std::countr_zero(mask) / 8 : std::countl_zero(mask) / 8;
}

inline quint64 withoutFirstFlagged(quint64 mask)
{
    constexpr quint64 FirstByteHighBit = quint64(0x80) << 56;
    return LittleEndian ? mask & (mask - 1)
                        : mask & ~(FirstByteHighBit >> (8 * firstFlagged(mask)));
}

// How many places pairMask() looks at, at most.
constexpr qsizetype MaskPlaces = 64;

// Bit i set where the pair `first`, `second` starts at byte i, for the `places` bytes from `at`
// (at most MaskPlaces); reads one byte more, for the second character.
inline quint64 pairMask(const char *at, qsizetype places, char first, char second)
{
    quint64 mask = 0;
    for (qsizetype i = 0; i < places; ++i)
        mask |= quint64(at[i] == first && at[i + 1] == second) << i;
    return mask;
}

// Eight digit values, one per byte in text order (a little-endian load), as four bytes of two
// digits each, the first digit in the high half.
inline quint32 pairUp(quint64 values)
{
    quint64 pairs = ((values << 4) | (values >> 8)) & 0x00FF00FF00FF00FF;
    pairs = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFF;
    return quint32(pairs | (pairs >> 16));
}

// Whether `count` bytes are the same; the two-byte case (the rest of a four-character delimiter)
// without a library call.
inline bool sameBytes(const char *a, const char *b, qsizetype count)
{
    if (count == 2) {
        quint16 x;
        quint16 y;
        std::memcpy(&x, a, sizeof x);
        std::memcpy(&y, b, sizeof y);
        return x == y;
    }
    return std::memcmp(a, b, size_t(count)) == 0;
}

// Copies a short run of bytes with fixed-size moves, overlapping where the count is not a multiple
// of their size; long runs go to memcpy.
inline void copyShort(char *to, const char *from, qsizetype count)
{
    constexpr qsizetype Half = 4;
    constexpr qsizetype Long = 4 * WordSize;
    if (count >= WordSize) {
        if (count > Long) {
            std::memcpy(to, from, size_t(count));
            return;
        }
        for (qsizetype i = 0; i + WordSize < count; i += WordSize)
            std::memcpy(to + i, from + i, WordSize);
        std::memcpy(to + count - WordSize, from + count - WordSize, WordSize);
    } else if (count >= Half) {
        std::memcpy(to, from, Half);
        std::memcpy(to + count - Half, from + count - Half, Half);
    } else {
        for (qsizetype i = 0; i < count; ++i)
            to[i] = from[i];
    }
}

} // namespace quorvel::bytescan
