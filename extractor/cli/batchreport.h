#pragma once

#include <extraction.h>

#include <QByteArray>
#include <QString>

#include <optional>

class QTextStream;

// What a dump's run reports on standard output: one summary line, or one JSON object.
// `inRange`: how many good records lie in the period, where one was given.
QString summaryLine(const QString &dump, quorvel::OutputKind kind,
                    const quorvel::ExtractionResult &result,
                    std::optional<qint64> inRange = std::nullopt);
QByteArray summaryJson(const QString &dump, quorvel::OutputKind kind,
                       const quorvel::ExtractionResult &result,
                       std::optional<qint64> inRange = std::nullopt);

// The bad records of a run for the --rejects file: DUMP:LINE: RECORD and CR LF, one per record,
// control characters and backslashes in DUMP escaped.
QByteArray rejectLines(const QString &dump, const quorvel::ExtractionResult &result);
