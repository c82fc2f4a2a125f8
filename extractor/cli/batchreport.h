#pragma once

#include <extraction.h>

#include <QByteArray>
#include <QString>

class QTextStream;

// What a dump's run reports on standard output: one summary line, or one JSON object.
QString summaryLine(const QString &dump, quorvel::OutputKind kind,
                    const quorvel::ExtractionResult &result);
QByteArray summaryJson(const QString &dump, quorvel::OutputKind kind,
                       const quorvel::ExtractionResult &result);

// The bad records of a run for the --rejects file: DUMP:LINE: RECORD and CR LF, one per record.
QByteArray rejectLines(const QString &dump, const quorvel::ExtractionResult &result);
