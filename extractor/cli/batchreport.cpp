/*
 * Puts the outcome of one dump into words, as a summary line or as a JSON object. Both forms take
 * the same result, an optional count of records in range and the optional machine that
 * dumpMachine() makes. Whether the output kind has records decides if record counts and a machine
 * appear at all. Only the JSON form tells success from failure and carries warnings and errors.
 */
#include "batchreport.h"
#include "clitext.h"

#include <output/outputkind.h>
#include <records/errdata.h>
#include <records/recordfaulttext.h>
#include <run/failure.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool hasRecords(quorvel::OutputKind kind)
{
    return kind != quorvel::OutputKind::StandardData;
}

// Each bad record with its line and why it failed; the reasons are worked out here, for the bad
// records alone, not while the run checks every record.
QJsonArray rejectsJson(quorvel::OutputKind kind, const quorvel::ExtractionResult &result)
{
    // The fault is judged for the machine type of the kind, so the kind has to be the one the dump
    // was run with.
    const qint16 machineType = quorvel::kindSettings(kind).machineType;
    QJsonArray rejects;
    for (qsizetype i = 0; i < result.badRecords.size(); ++i) {
        // badRecords and badRecordLines belong together by index. value() gives a default where a
        // line number is lacking, instead of reading past the end.
        const QString &record = result.badRecords.at(i);
        const std::optional<quorvel::RecordFault> fault =
            quorvel::recordFault(record.toLatin1(), machineType);
        rejects.append(QJsonObject{
            {QStringLiteral("line"), result.badRecordLines.value(i)},
            {QStringLiteral("record"), record},
            {QStringLiteral("reason"), fault ? quorvel::faultText(*fault) : QString()},
        });
    }
    return rejects;
}

} // namespace

// Expects one dump's own number, not the whole --machine list: toLongLong() gives 0 for text such
// as "12,13".
std::optional<DumpMachine> dumpMachine(quorvel::OutputKind kind, const QString &machineText)
{
    if (!hasRecords(kind))
        return std::nullopt;
    return DumpMachine{machineText.toLongLong(), quorvel::machinePrefix(kind, machineText)};
}

QString summaryLine(const QString &dump, quorvel::OutputKind kind,
                    const quorvel::ExtractionResult &result, std::optional<qint64> inRange,
                    const std::optional<DumpMachine> &machine)
{
    QString counts = hasRecords(kind) ? QuorvelCli::tr("%1 lines, %2 good records, %3 bad records")
                                            .arg(result.linesRead)
                                            .arg(result.total)
                                            .arg(result.badRecords.size())
                                      : QuorvelCli::tr("%1 lines").arg(result.linesRead);
    // A count of 0 is still shown; only an absent count leaves the words out.
    if (inRange)
        counts += QuorvelCli::tr(", %1 in range").arg(*inRange);
    if (machine)
        counts += QuorvelCli::tr(", machine %1 (prefix %2)")
                      .arg(machine->number)
                      .arg(QString::fromLatin1(machine->prefix));
    // An empty target path stands for no file written. Both texts go into one arg() call, so a %2
    // in a dump's name stays as it is.
    if (result.targetPath.isEmpty())
        return QuorvelCli::tr("%1: %2, no file written").arg(shown(dump), counts);
    return QStringLiteral("%1: %2 -> %3").arg(shown(dump), counts, shown(result.targetPath));
}

QByteArray summaryJson(const QString &dump, quorvel::OutputKind kind,
                       const quorvel::ExtractionResult &result, std::optional<qint64> inRange,
                       const std::optional<DumpMachine> &machine)
{
    QJsonObject object{{QStringLiteral("dump"), shown(dump)}, {QStringLiteral("ok"), result.ok}};
    // Added before the outcome is looked at, so a failed dump names its machine too.
    if (machine) {
        object.insert(QStringLiteral("machine"), machine->number);
        object.insert(QStringLiteral("machinePrefix"), QString::fromLatin1(machine->prefix));
    }
    if (result.ok) {
        object.insert(QStringLiteral("lines"), result.linesRead);
        // Standard data gets null here and in the next two fields, so a reader can tell "has no
        // records" from a count of 0, and the keys stay present.
        object.insert(QStringLiteral("goodRecords"),
                      hasRecords(kind) ? QJsonValue(result.total) : QJsonValue());
        object.insert(QStringLiteral("badRecords"),
                      hasRecords(kind) ? QJsonValue(result.badRecords.size()) : QJsonValue());
        object.insert(QStringLiteral("rejects"),
                      hasRecords(kind) ? QJsonValue(rejectsJson(kind, result)) : QJsonValue());
        object.insert(QStringLiteral("output"), result.targetPath.isEmpty()
                                                    ? QJsonValue()
                                                    : QJsonValue(shown(result.targetPath)));
        // Unlike the fields above, inRange and warning are left out altogether when there is
        // nothing to report.
        if (inRange)
            object.insert(QStringLiteral("inRange"), *inRange);
        if (!result.warnings.isEmpty())
            object.insert(QStringLiteral("warning"),
                          quorvel::describe(result.warnings, quorvel::Wording::CommandLine));
    } else {
        object.insert(QStringLiteral("error"),
                      quorvel::describe(result.errors, quorvel::Wording::CommandLine));
    }
    // Compact form has no line breaks, so an object fits on one line; it ends without a newline.
    // QJsonObject sorts its keys, so the order of the inserts does not show.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
