#pragma once

#include "listing/listingtexts.h"
#include "listing/monotoniccolumn.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quorvel {

// Listing lines held compactly: per row its line number and its text. Texts of hexadecimal digits
// (as nearly all are) are packed to half a byte per digit, and the line numbers to as little as
// their steps allow (see MonotonicColumn). Texts are packed as they come, at the first
// one's length, which saves writing them out and reading them again; when most turn out to have
// another length, or too few could be packed, they are taken anew at squeeze(). A chunk is plain
// data, so a worker thread can fill one that a listing adopts later without copying it.
class ListingChunk
{
public:
    // Line numbers never decrease within a chunk. Inline: a run appends a row for every line or
    // record.
    void append(qint64 lineNumber, QByteArrayView text)
    {
        Q_ASSERT(!m_packed);
        m_lines.push(lineNumber);
        m_lengths.add(text.size());
        if (!m_filling)
            startFilling(text.size());
        m_filling->append(text);
    }
    // The same for a text that begins and ends with the common ends (setCommonEnds()), as a
    // record formed with them does; Kernels is the caller's kernel set, the chunk's own one.
    template<class Kernels> void appendWithCommonEnds(qint64 lineNumber, QByteArrayView text);
    void reserveText(qsizetype bytes);
    // For a caller that packs a run of rows itself (see PackedTexts::rowRoom()): the packer of
    // rows `length` long as they come, made when there is none yet; nullptr when the chunk does
    // not pack such rows as they come (texts with common ends, or rows packed at another length).
    PackedTexts *packedRows(qsizetype length);
    // `rows` rows `length` long packed through packedRows(), the first at firstLine and each
    // further one on the next line, which left the texts' letter case at `letters`.
    void addPackedRows(qint64 firstLine, qsizetype rows, qsizetype length, LetterCase letters);
    // The kernel set whose digit packing the texts take; the plain one unless set before the
    // first row.
    void setKernelSet(KernelSet kernels);
    // Texts that begin and end alike (a machine prefix and a record suffix) need not keep these
    // ends once packed; rows with other ends are kept all the same. Set before the first row.
    void setCommonEnds(QByteArrayView prefix, QByteArrayView suffix);
    // Packs the chunk once it is complete; nothing is appended afterwards.
    void squeeze();

    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return size() == 0; }
    qint64 lineNumberAt(qsizetype row) const { return m_lines.at(row); }
    QByteArray textAt(qsizetype row) const;
    // The same text written into `text`, whose memory is reused when it has room.
    void textInto(qsizetype row, QByteArray &text) const;
    // Whether `count` rows from `row` on hold the texts of as many rows of `other` from
    // `otherRow` on; packed rows are compared as they are packed, without being written out.
    bool sameTexts(qsizetype row, const ListingChunk &other, qsizetype otherRow,
                   qsizetype count) const;

private:
    const PackedTexts *packedTexts() const
    {
        return m_filling ? &*m_filling : m_packed ? &*m_packed : nullptr;
    }
    bool hasCommonEnds() const { return !m_prefix.isEmpty() || !m_suffix.isEmpty(); }
    void startFilling(qsizetype length);
    void appendWithCommonEndsOtherwise(qint64 lineNumber, QByteArrayView text);

    MonotonicColumn m_lines;
    LengthVote m_lengths;
    qsizetype m_textRoom = 0;
    std::optional<PackedTexts> m_filling; // until squeezed
    RawTexts m_raw;                       // texts that could not be packed, once squeezed
    std::optional<PackedTexts> m_packed;  // squeezed, when the texts could be packed
    QByteArray m_prefix;
    QByteArray m_suffix;
    KernelSet m_kernels = KernelSet::Scalar;
};

} // namespace quorvel
