#pragma once

#include "listing/listingchunk.h"

#include <QByteArrayView>
#include <QString>

#include <limits>
#include <vector>

namespace quorvel {

// The listing lines of one run ("NNNNN  text"), kept in chunks (see ListingChunk) so that
// millions of them fit; the displayed text is formed only when it is asked for. Plain data: a
// run fills it on its own thread and hands it over whole.
class ListingRows
{
public:
    // Rows are counted in int, as views count them.
    static constexpr qsizetype MaxRows = std::numeric_limits<int>::max();

    // Whether this many more rows fit below MaxRows.
    bool hasRoomFor(qsizetype rows) const { return size() + rows <= MaxRows; }

    // Line numbers never decrease.
    void append(qint64 lineNumber, QByteArrayView text);
    // Takes over a chunk filled elsewhere; its rows show the chunk's line numbers plus lineBase.
    void appendChunk(ListingChunk &&chunk, qint64 lineBase = 0);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // The listing line of a row: five-digit number, two spaces, text.
    QString lineAt(qsizetype row) const;
    qint64 lineNumberAt(qsizetype row) const;
    QByteArray textAt(qsizetype row) const;
    // The same text written into `text`, whose memory is reused when it has room: for a pass
    // over many rows.
    void textInto(qsizetype row, QByteArray &text) const;
    // Whether the first rows hold the texts of every row of `earlier`, in order (line numbers
    // aside): compared part by part, a packed text without being written out.
    bool beginsWith(const ListingRows &earlier) const;

private:
    struct Part
    {
        ListingChunk chunk;
        qint64 lineBase;
        qsizetype firstRow;
        bool adopted; // filled elsewhere; rows appended one by one go to a part of their own
    };

    const Part &partOf(qsizetype row) const;

    std::vector<Part> m_parts;
};

} // namespace quorvel
