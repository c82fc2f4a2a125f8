#pragma once

#include "kernels/kernelset.h"
#include "listing/listingchunk.h"
#include "output/outputkind.h"
#include "run/segmentpass.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <vector>

namespace quorvel {

// The records of the lines that segments leave for later (SegmentResult::Deferred), completed
// segment after segment in order, once the carry-over piece from the segments before is known,
// which it holds between them. They go through a record sink as every other line's records do.
class DeferredRecords
{
public:
    struct Completed
    {
        ListingChunk listing;
        QByteArray records; // the good records, CR LF after each
        QStringList badRecords;
        std::vector<qint64> badRecordLines; // beside each bad record, its line in the segment
    };

    static std::unique_ptr<DeferredRecords> make(KernelSet kernels, const KindSettings &settings,
                                                 const QByteArray &machinePrefix);
    virtual ~DeferredRecords() = default;

    // The records of the segment's deferred lines; the carry-over piece is the segment's own
    // afterwards, when it has a line with a delimiter.
    virtual Completed complete(const SegmentResult &segment) = 0;
};

} // namespace quorvel
