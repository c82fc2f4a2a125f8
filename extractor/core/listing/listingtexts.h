#pragma once

#include "kernels/commonrowsink.h"
#include "kernels/kernelset.h"
#include "listing/monotoniccolumn.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>
#include <optional>
#include <vector>

namespace quorvel {

// The length most rows have, voted on one row at a time (exactly: the length of more than half
// of them, when there is one).
class LengthVote
{
public:
    void add(qsizetype length)
    {
        if (m_votes == 0)
            m_winner = length;
        m_votes += m_winner == length ? 1 : -1;
    }
    // As many votes for one length, cast at once.
    void add(qsizetype length, qsizetype votes)
    {
        if (m_winner == length) {
            m_votes += votes;
        } else if (votes <= m_votes) {
            m_votes -= votes;
        } else {
            m_winner = length;
            m_votes = votes - m_votes;
        }
    }
    qsizetype winner() const { return m_winner; }

private:
    qsizetype m_winner = 0;
    qsizetype m_votes = 0;
};

// Row texts side by side in one byte array; where each starts is kept only once rows differ in
// length (records all have the same).
class RawTexts
{
public:
    void append(QByteArrayView text);
    void reserve(qsizetype bytes);
    void squeeze();
    qsizetype size() const { return m_rows; }
    QByteArrayView at(qsizetype row) const;
    // The length most rows have (exactly: of more than half of them, when there is one).
    qsizetype commonLength() const { return m_lengths.winner(); }

private:
    static constexpr qsizetype NoRowsYet = -1;
    static constexpr qsizetype VariableWidth = -2;

    void makeRoom(qsizetype bytes);
    void recordOffsets();

    // Grown by hand in big steps: its size is the room, m_used what is used of it.
    QByteArray m_text;
    qsizetype m_used = 0;
    qsizetype m_rows = 0;
    qsizetype m_width = NoRowsYet;
    MonotonicColumn m_offsets; // only once rows differ in length
    LengthVote m_lengths;
};

// Row texts of hexadecimal digits in one letter case, held as half a byte per digit: every row
// of the common length that begins and ends with the given ends keeps only its middle. Any other
// row (another length, other ends, a character that is no such digit) is kept as it was.
class PackedTexts
{
public:
    // An end of a row as it stands in the row's first or last eight bytes.
    struct EndWord
    {
        quint64 bytes;
        quint64 mask;
        bool usable;
    };

    // No rows yet; those that come are packed when they are `length` long, with the digit packing
    // of the kernel set given. Ends longer than that are no ends.
    PackedTexts(qsizetype length, QByteArrayView prefix, QByteArrayView suffix, KernelSet kernels);
    PackedTexts(const PackedTexts &) = delete;
    PackedTexts &operator=(const PackedTexts &) = delete;
    PackedTexts(PackedTexts &&) = default;
    PackedTexts &operator=(PackedTexts &&) = default;

    // Packs every row of `raw` at its common length; nullopt when fewer than half of them would
    // be packed.
    static std::optional<PackedTexts> pack(const RawTexts &raw, QByteArrayView prefix,
                                           QByteArrayView suffix, KernelSet kernels);

    // Rows are packed as they come, so that a listing being filled needs no second pass over
    // its texts.
    void append(QByteArrayView text);
    // For a row that is known to begin and end with the ends given at construction, as a record
    // formed with them does, a short way: whether the row is sixteen decimal digits between the
    // ends, with room for it, its packed bytes in `packed` (by the kernel set Kernels, the
    // caller's); addPackedRow() then keeps them. Other rows go to append().
    template<class Kernels> bool packsDecimalRow(QByteArrayView text, quint64 &packed) const
    {
        // Byte by byte: hasEnds() loads whole words, which only a row of the packed length has.
        Q_ASSERT(text.startsWith(m_prefix) && text.endsWith(m_suffix));
        return m_middleLength == DecimalBlock && text.size() == m_length &&
               m_nibblesUsed + m_bytesPerRow <= m_nibbles.size() &&
               Kernels::packDecimalBlock(text.data() + m_prefix.size(),
                                         reinterpret_cast<uchar *>(&packed));
    }
    void addPackedRow(quint64 packed)
    {
        std::memcpy(m_nibbleData + m_nibblesUsed, &packed, sizeof packed);
        m_nibblesUsed += m_bytesPerRow;
        ++m_rows;
    }
    void reserve(qsizetype rows);
    void squeeze();

    // For a caller that packs rows of the packed length and no ends itself: room for `rows` more
    // packed rows, then addPackedRows() for those it wrote there, each of which packsWith() the
    // texts' letterCase() accepted first, and the case it left.
    uchar *rowRoom(qsizetype rows);
    void addPackedRows(qsizetype rows, LetterCase letters)
    {
        m_nibblesUsed += rows * m_bytesPerRow;
        m_rows += rows;
        m_case = letters;
    }
    LetterCase letterCase() const { return m_case; }

    qsizetype size() const { return m_rows; }
    qsizetype packedRows() const { return m_rows - qsizetype(m_otherRows.size()); }
    qsizetype length() const { return m_length; }
    QByteArray at(qsizetype row) const;
    // The same text written into `text`, whose memory is reused when it has room.
    void textInto(qsizetype row, QByteArray &text) const;

    // Whether rows packed here and rows packed in `other` hold the same text exactly when their
    // packed bytes are the same: the same ends and length, every digit in whole bytes, and
    // letter cases that cannot differ.
    bool packsAlike(const PackedTexts &other) const;
    // The packed bytes of `count` rows from `row` on, side by side (bytesPerRow() for each);
    // nullptr when any of them was kept as it was.
    const uchar *packedRows(qsizetype row, qsizetype count = 1) const;
    qsizetype bytesPerRow() const { return m_bytesPerRow; }

private:
    static constexpr qsizetype DecimalBlock = 16;

    // Only for a row of the packed length: at least a word long where the ends are compared as
    // words.
    bool hasEnds(QByteArrayView text) const;
    // Whether a row whose letters are of these cases is packed; settles the texts' letter case
    // on the first letters met.
    bool takesLetters(bool upper, bool lower) { return packsWith(m_case, upper, lower); }
    void appendOther(QByteArrayView text);
    bool packRow(QByteArrayView text, uchar *to);
    template<class Kernels> bool packRowWith(QByteArrayView text, uchar *to);
    template<class Kernels> bool packMiddle(QByteArrayView middle, uchar *to);
    void makeRoom();
    void growTo(qsizetype bytes);

    QByteArray m_prefix;
    QByteArray m_suffix;
    qsizetype m_length = 0;
    qsizetype m_middleLength = 0;
    qsizetype m_bytesPerRow = 0;
    EndWord m_prefixWord{0, 0, false};
    EndWord m_suffixWord{0, 0, false};
    LetterCase m_case = LetterCase::Undecided;
    KernelSet m_kernels = KernelSet::Scalar;
    QByteArray m_nibbles; // grown by hand: its size is the room, m_nibblesUsed what is used
    // m_nibbles' bytes while rows are added, kept to spare its detach test on every row; a
    // filling texts object is moved, never copied.
    char *m_nibbleData = nullptr;
    qsizetype m_nibblesUsed = 0;
    qsizetype m_rows = 0;
    std::vector<quint32> m_otherRows; // ascending
    RawTexts m_others;
};

} // namespace quorvel
