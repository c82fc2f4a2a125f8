/*
 * Reads the operation log and prints it either record by record or as the last known state of each
 * terminal. printOperationLog opens the file, and readRecords parses it line by line, drops what
 * the query does not want and sorts the rest by start time. That order is what printLast builds
 * on: it walks the records once and lets later ones replace earlier ones for the same port and
 * machine number. Complaints about the file or single lines go to the error stream, so the output
 * holds only records.
 */
#include "logreport.h"
#include "clitext.h"

#include <commands.h>
#include <inputfields.h>
#include <operationlog.h>
#include <statusmessages.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>

namespace {

using vardeck::Operation;
using vardeck::OperationRecord;

// The three conditions must all hold, and one left empty in the query lets every record pass. The
// port is matched as a case-sensitive part of the text, so "USB0" finds "/dev/ttyUSB0"; `since`
// includes its own moment.
bool wanted(const OperationRecord &record, const BusRequest::LogQuery &query)
{
    return (query.machines.isEmpty() || query.machines.contains(quint8(record.machine))) &&
           (query.portText.isEmpty() || record.port.contains(query.portText)) &&
           (!query.since.isValid() || record.time >= query.since);
}

// The records that `query` keeps, oldest first; lines that are no record are named on `err`.
QList<OperationRecord> readRecords(QFile &file, const BusRequest::LogQuery &query, QTextStream &err)
{
    QList<OperationRecord> records;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty())
            continue;
        QString error;
        const std::optional<OperationRecord> record = vardeck::parseOperationLine(line, &error);
        // A line that cannot be parsed is reported whatever the query asks for, as there is no
        // record to filter yet; reading goes on with the next line.
        if (!record) {
            err << "vardeck-cli: "
                << VardeckCli::tr("%1 line %2 is no operation record (%3); skipped")
                       .arg(file.fileName(), QString::number(lineNumber), error)
                << Qt::endl;
            continue;
        }
        if (wanted(*record, query))
            records << *record;
    }
    // Each line is written when its operation ended; they are shown by when they began.
    std::stable_sort(
        records.begin(), records.end(),
        [](const OperationRecord &a, const OperationRecord &b) { return a.time < b.time; });
    return records;
}

void printRecord(QTextStream &out, const OperationRecord &record)
{
    out << vardeck::logTimeText(record.time) << ' ' << record.program << ' ' << record.port << ' '
        << record.machine << ' ' << vardeck::operationName(record.operation) << ' ' << record.sent;
    // A negative count stands for a record without one and is left out; zero is a real count and
    // is printed.
    if (record.framesAcknowledged >= 0)
        out << VardeckCli::tr(" %1 frames acknowledged").arg(record.framesAcknowledged);
    out << ": " << vardeck::messages::spokenOutcome(record.outcome);
    if (!record.serial.isEmpty())
        out << ' ' << record.serial;
    out << " (" << record.ms << " ms)" << Qt::endl;
}

// What the log says a terminal last got.
struct TerminalHistory
{
    std::optional<OperationRecord> settings;
    // Set together with `serial`, so the time shown is that of the operation the number came from.
    std::optional<OperationRecord> serialSource; // the read or write that told the serial number
    QString serial;
};

// The serial number an operation tells, if it tells one.
QString serialTold(const OperationRecord &record)
{
    // Without an answer nothing is known for certain, so a number sent in an unanswered write is
    // not taken as the terminal's own.
    if (!record.answered)
        return {};
    if (record.operation == Operation::SerialRead || record.operation == Operation::Scan)
        return record.serial;
    // For a write the number is decoded from the frame that was sent, kept in the log as hex text.
    // A frame that does not decode gives an empty string, which printLast treats as no number
    // told.
    if (record.operation == Operation::SerialWrite) {
        const auto serial =
            vardeck::serialNumberOfWriteFrame(QByteArray::fromHex(record.sent.toLatin1()));
        return serial ? vardeck::serialNumberText(*serial) : QString();
    }
    return {};
}

// The first four keys come straight from the record and are present in every case. The decoded
// ones follow only if the sent bytes form a settings frame, so a reader of the JSON must allow for
// their absence.
QJsonObject settingsObject(const OperationRecord &record)
{
    QJsonObject object{{QStringLiteral("time"), vardeck::logTimeText(record.time)},
                       {QStringLiteral("sent"), record.sent},
                       {QStringLiteral("answered"), record.answered},
                       {QStringLiteral("outcome"), record.outcome}};
    const auto settings = vardeck::settingsOfFrame(QByteArray::fromHex(record.sent.toLatin1()));
    if (!settings)
        return object;
    // The frame has a single delay value, and the door mode decides which delay it is. The key
    // changes with it, so only one of unlockDelay and punchDelay appears.
    const bool unlock =
        vardeck::delayBoxFor(settings->doorAccess) == vardeck::DelayBox::UnlockDelay;
    object.insert(QStringLiteral("mode"),
                  settings->doorAccess ? QStringLiteral("door") : QStringLiteral("bell"));
    object.insert(QStringLiteral("picture"), settings->bootPicture);
    object.insert(unlock ? QStringLiteral("unlockDelay") : QStringLiteral("punchDelay"),
                  settings->delay);
    object.insert(QStringLiteral("characters"), settings->traditional
                                                    ? QStringLiteral("traditional")
                                                    : QStringLiteral("simplified"));
    return object;
}

QString settingsText(const OperationRecord &record)
{
    const auto settings = vardeck::settingsOfFrame(QByteArray::fromHex(record.sent.toLatin1()));
    QString text = VardeckCli::tr("settings ") + record.sent;
    if (settings) {
        const bool unlock =
            vardeck::delayBoxFor(settings->doorAccess) == vardeck::DelayBox::UnlockDelay;
        // The first arg call fills %1 to %3 in one pass; the two after it then take the lowest
        // markers left, %4 and %5. Their order must match the text.
        text +=
            VardeckCli::tr(" = %1, %2, %3 delay %4, %5")
                .arg(settings->doorAccess ? VardeckCli::tr("door access") : VardeckCli::tr("bell"),
                     settings->bootPicture ? VardeckCli::tr("boot picture")
                                           : VardeckCli::tr("no boot picture"),
                     unlock ? VardeckCli::tr("unlock") : VardeckCli::tr("punch"))
                .arg(settings->delay)
                .arg(settings->traditional ? VardeckCli::tr("traditional")
                                           : VardeckCli::tr("simplified"));
    } else {
        text += VardeckCli::tr(" (not a settings frame the configurator sends)");
    }
    return text + QStringLiteral(" (%1, %2)")
                      .arg(vardeck::logTimeText(record.time),
                           vardeck::messages::spokenOutcome(record.outcome));
}

// Condenses the records to one entry per pair of port and machine number; the map puts them out by
// port, then by number. The records have to arrive oldest first, since the last one assigned wins.
void printLast(QTextStream &out, const QList<OperationRecord> &records, bool json)
{
    std::map<std::pair<QString, int>, TerminalHistory> terminals;
    for (const OperationRecord &record : records) {
        TerminalHistory &history = terminals[{record.port, record.machine}];
        // Stored whether or not the terminal answered; the outcome printed beside the settings
        // tells the two cases apart.
        if (record.operation == Operation::Settings)
            history.settings = record;
        // An operation that tells no number leaves the earlier one standing: after a read at 9:00
        // that gave a number and an unanswered one at 9:30, the 9:00 number and time are shown.
        if (const QString serial = serialTold(record); !serial.isEmpty()) {
            history.serial = serial;
            history.serialSource = record;
        }
    }
    for (const auto &[key, history] : terminals) {
        if (!history.settings && !history.serialSource)
            continue; // renumbering or logos only: nothing to tell
        if (json) {
            QJsonObject object{{QStringLiteral("port"), key.first},
                               {QStringLiteral("machine"), key.second}};
            if (history.settings)
                object.insert(QStringLiteral("settings"), settingsObject(*history.settings));
            if (history.serialSource)
                object.insert(QStringLiteral("serial"),
                              QJsonObject{{QStringLiteral("serial"), history.serial},
                                          {QStringLiteral("time"),
                                           vardeck::logTimeText(history.serialSource->time)}});
            out << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
            continue;
        }
        out << key.first << ' ' << key.second << ": "
            << (history.settings ? settingsText(*history.settings)
                                 : VardeckCli::tr("no settings sent"))
            << "; "
            << (history.serialSource
                    ? VardeckCli::tr("serial %1 (%2)")
                          .arg(history.serial, vardeck::logTimeText(history.serialSource->time))
                    : VardeckCli::tr("serial not known"))
            << Qt::endl;
    }
}

} // namespace

int printOperationLog(const BusRequest::LogQuery &query, bool json, QTextStream &out,
                      QTextStream &err)
{
    QFile file(vardeck::operationLogPath());
    // A log that does not exist yet is not a failure: the note goes to `err`, `out` stays empty
    // and the status is 0.
    if (!file.exists()) {
        err << "vardeck-cli: " << VardeckCli::tr("nothing logged yet (%1)").arg(file.fileName())
            << Qt::endl;
        return 0;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        err << "vardeck-cli: "
            << VardeckCli::tr("cannot read the operation log %1: %2")
                   .arg(file.fileName(), file.errorString())
            << Qt::endl;
        return 1;
    }
    const QList<OperationRecord> records = readRecords(file, query, err);
    // The query's filters have already been applied, so "last" means the last among the records it
    // keeps.
    if (query.last) {
        printLast(out, records, json);
        return 0;
    }
    for (const OperationRecord &record : records) {
        if (json)
            out << QString::fromUtf8(vardeck::operationLine(record));
        else
            printRecord(out, record);
    }
    // The JSON branch writes without Qt::endl, which would flush; this pushes its lines out before
    // the function returns.
    out.flush();
    return 0;
}
