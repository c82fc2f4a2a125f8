#pragma once

#include "listingtexts.h"
#include "monotoniccolumn.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace quorvel {

// Listing lines held compactly: per row its line number and its text. While the chunk is filled
// the texts stand side by side in one byte array; once complete, texts of hexadecimal digits (as
// nearly all are) are packed to half a byte per digit, and the line numbers to as little as
// their steps allow. A chunk is plain data, so a worker thread can fill one that a listing adopts
// later without copying it.
class ListingChunk
{
public:
    // Line numbers never decrease within a chunk.
    void append(qint64 lineNumber, QByteArrayView text);
    void reserveText(qsizetype bytes);
    // Texts that begin and end alike (a machine prefix and a record suffix) need not keep these
    // ends once packed; rows with other ends are kept all the same.
    void setCommonEnds(QByteArrayView prefix, QByteArrayView suffix);
    // Packs the chunk once it is complete; nothing is appended afterwards.
    void squeeze();

    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return size() == 0; }
    qint64 lineNumberAt(qsizetype row) const { return m_lines.at(row); }
    QByteArray textAt(qsizetype row) const;

private:
    MonotonicColumn m_lines;
    RawTexts m_raw;
    std::optional<PackedTexts> m_packed;
    QByteArray m_prefix;
    QByteArray m_suffix;
};

} // namespace quorvel
