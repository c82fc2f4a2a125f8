#pragma once

#include "batchoptions.h"

#include <QTextStream>

// Runs every dump of `options` in turn and returns the exit status: 0 when all were extracted,
// 1 when the plan was refused or any dump failed.
[[nodiscard]] int runBatch(const BatchOptions &options, QTextStream &out, QTextStream &err);
