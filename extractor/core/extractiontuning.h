#pragma once

#include "extraction.h"

namespace quorvel {

// runExtraction() with the source cut into segments of the given size instead of the usual one,
// so that tests can put segment boundaries anywhere in a small file.
[[nodiscard]] ExtractionResult runExtraction(const ExtractionRequest &request,
                                             ListingModel &listing, qint64 segmentSize);

} // namespace quorvel
