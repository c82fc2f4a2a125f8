#pragma once

#include "batchoptions.h"

#include <run/extraction.h>

#include <QTextStream>

#include <functional>

// How a dump of the run is extracted: quorvel-cli's own runs quorvel::runExtraction.
using DumpExtraction =
    std::function<quorvel::ExtractionResult(const quorvel::ExtractionRequest &request)>;

// Runs every dump of `options` in turn and returns the exit status: 0 when all were extracted,
// 1 when the plan was refused, any dump failed or the run ran out of memory.
[[nodiscard]] int runBatch(const BatchOptions &options, QTextStream &out, QTextStream &err);
[[nodiscard]] int runBatch(const BatchOptions &options, QTextStream &out, QTextStream &err,
                           const DumpExtraction &extract);
