#pragma once

#include "kernels/kernelset.h"
#include "listing/listingchunk.h"
#include "output/outputkind.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

// A stretch of the source: the lines that begin at a byte position in [start, end).
struct SourceSegment
{
    qint64 start;
    qint64 end;
};

// What one segment gives, with line numbers counted from 1 at the segment's first line, so that
// segments can be worked on side by side and put together in order afterwards.
struct SegmentResult
{
    // Lines whose data joins a carry-over piece from before the segment, which is not known
    // while the segment is worked on: the lines before the first one with a delimiter, and that
    // line's first piece. Records from them come before all others of the segment.
    struct Deferred
    {
        std::vector<std::pair<qint64, QByteArray>> lines;
        std::optional<qint64> delimiterLine;
        QByteArray delimiterLineFirstPiece;
    };

    qint64 lineCount = 0;
    std::optional<QString> readError;
    // The reads met the end of the file elsewhere than at the size the run started with.
    bool sourceChanged = false;
    // The first line whose characters 2-3 are not two hexadecimal digits; the segment ends there.
    std::optional<qint64> badLine;
    QByteArray badLineText;

    // Some line has a data character: a dump without any is no dump.
    bool hasData = false;
    // The first end-of-file record and the last line with any text; a whole dump ends with its
    // end record. 0: none.
    qint64 firstEndRecordLine = 0;
    qint64 lastTextLine = 0;

    // Lines that are not whole records (see lineIsIntact): how many, and the first few.
    qint64 damagedLines = 0;
    std::vector<qint64> firstDamagedLines;
    // Those of them whose data holds characters that are no hexadecimal digits, and the first
    // one's text.
    qint64 nonHexLines = 0;
    std::vector<qint64> firstNonHexLines;
    QByteArray firstNonHexLineText;

    QByteArray intermediate; // standard data: every line's data, CR LF after each
    ListingChunk listing;    // standard data: every line's data; terminal kinds: good records
    QByteArray records;      // the good records, CR LF after each
    QStringList badRecords;
    std::vector<qint64> badRecordLines; // beside each bad record, its line in the segment
    Deferred deferred;
    QByteArray carryAtEnd; // when the segment has a line with a delimiter
};

// How many damaged lines a result names by number.
constexpr qsizetype NamedDamagedLines = 5;

// How a run's segments are worked on: with which kernel set, and whether common lines take the
// kernels' step (false: every line goes the general way, as tests compare the two).
struct SegmentWay
{
    KernelSet kernels = KernelSet::Scalar;
    bool commonLines = true;
};

// Works through one segment of the source file, whose size was sourceSize when the run began:
// the first pass and, in a terminal kind, the record reassembly and checks of everything that
// does not depend on earlier segments.
SegmentResult extractSegment(const QString &sourcePath, SourceSegment segment, qint64 sourceSize,
                             const KindSettings &settings, const QByteArray &machinePrefix,
                             const SegmentWay &way);

} // namespace quorvel
