#pragma once

#include "batchoptions.h"

#include <period.h>
#include <run/failure.h>

#include <QString>

#include <optional>

class QTextStream;

// The request a run's options make of the payroll period.
[[nodiscard]] quorvel::PeriodRequest periodRequest(const BatchOptions &options);

// Why the period's outputs are not written and what stays of each, in one line: "CAUSE; the
// period's outputs are not written: a.csv kept as it was, b.csv not made"; a file that could
// not be put back after a later one failed is named as replaced all the same.
[[nodiscard]] QString notWrittenLine(const quorvel::Period &period,
                                     const quorvel::Period::Outcome &outcome);

// The period's summary when the options ask for one, once the run's outputs are committed or
// not: `notWritten` says why they are not.
void reportPeriod(QTextStream &out, const BatchOptions &options, const quorvel::Period &period,
                  const std::optional<quorvel::Failure> &notWritten);
