#pragma once

#include "kernels/kernelset.h"
#include "run/extraction.h"

#include <functional>
#include <optional>

namespace quorvel {

// runExtraction() with the source cut into segments of the given size instead of the usual one,
// so that tests can put segment boundaries anywhere in a small file.
[[nodiscard]] ExtractionResult runExtraction(const ExtractionRequest &request,
                                             ListingModel &listing, qint64 segmentSize);

// How a test steers a run: the segment size (0: the usual one), a call made right after the
// source's size has been taken and before any of it is read, where a test can change the file,
// what the run reports to, the kernel set (none: the one QUORVEL_KERNELS names, else the
// fastest this processor runs) and whether common lines may take the kernels' step (false: every
// line goes the general way, which tests compare that step against).
struct RunTuning
{
    qint64 segmentSize = 0;
    std::function<void()> afterSourceMeasured;
    RunObserver observer;
    std::optional<KernelSet> kernels;
    bool commonLines = true;
};

[[nodiscard]] ExtractionResult runExtraction(const ExtractionRequest &request,
                                             const RunTuning &tuning);
[[nodiscard]] ExtractionResult runExtraction(const ExtractionRequest &request,
                                             ListingModel &listing, const RunTuning &tuning);

} // namespace quorvel
