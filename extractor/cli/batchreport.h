#pragma once

#include <run/extraction.h>

#include <QByteArray>
#include <QString>

#include <optional>

class QTextStream;

// The machine number a dump's records were given, and the prefix it puts in front of them.
struct DumpMachine
{
    qint64 number = 0;
    QByteArray prefix;
};

// The machine of a terminal kind's dump from its checked machine number text; none for standard
// data.
[[nodiscard]] std::optional<DumpMachine> dumpMachine(quorvel::OutputKind kind,
                                                     const QString &machineText);

// What a dump's run reports on standard output: one summary line, or one JSON object.
// `inRange`: how many good records lie in the period, where one was given; `machine`: the
// dump's machine, where it is to be named.
QString summaryLine(const QString &dump, quorvel::OutputKind kind,
                    const quorvel::ExtractionResult &result,
                    std::optional<qint64> inRange = std::nullopt,
                    const std::optional<DumpMachine> &machine = std::nullopt);
QByteArray summaryJson(const QString &dump, quorvel::OutputKind kind,
                       const quorvel::ExtractionResult &result,
                       std::optional<qint64> inRange = std::nullopt,
                       const std::optional<DumpMachine> &machine = std::nullopt);
