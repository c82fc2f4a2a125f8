/*
 * Reads the operation log one line at a time, drops what the query does not ask for, and prints
 * the rest as text or JSON. printOperationLog opens the log and gives readRecords a callback: with
 * query.last it folds each record into a map holding one history per terminal, otherwise it
 * gathers the records and sorts them by start time. Both ways share the filter, so a history is
 * built from the kept records alone. Lines that do not parse are named on the error stream and
 * leave the exit status at 0.
 */
#include "logreport.h"
#include "clitext.h"

#include <commands.h>
#include <devicekey.h>
#include <inputfields.h>
#include <operationlog.h>
#include <operationlogfile.h>
#include <statusmessages.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>

namespace {

using vardeck::Operation;
using vardeck::OperationRecord;

// What --port and --machine keep: the port as written or its device containing the text, or the
// device the text names, so that every spelling of one terminal's port finds its records.
struct RecordFilter
{
    // Held by reference, so the query must outlive the filter.
    const BusRequest::LogQuery &query;
    QString device; // of the port the text names, if it names one

    explicit RecordFilter(const BusRequest::LogQuery &query)
        : query(query)
    {
        if (query.portText.isEmpty())
            return;
        // A text that names no port leaves `device` empty; keeps() then goes by the containment
        // tests alone.
        if (const vardeck::PortChoice port = vardeck::choosePort(query.portText); !port.error)
            device = vardeck::deviceKey(port);
    }

    // The port, machine and time conditions must all hold, and one the query leaves unset lets
    // every record pass. `since` is inclusive: a record begun at exactly that time is kept.
    [[nodiscard]] bool keeps(const OperationRecord &record) const
    {
        // Containment is plain and case-sensitive: "USB1" keeps "/dev/ttyUSB1" and also
        // "/dev/ttyUSB10". The device comparison adds records whose port was written in another
        // way. It needs a non-empty `device`, or an unresolved text would match records that have
        // none.
        const bool portKept = query.portText.isEmpty() || record.port.contains(query.portText) ||
                              record.device.contains(query.portText) ||
                              (!device.isEmpty() && record.device == device);
        return portKept &&
               (query.machines.isEmpty() || query.machines.contains(quint8(record.machine))) &&
               (!query.since.isValid() || record.time >= query.since);
    }
};

// A record whose write was cut short: it begins as one and ends without its closing brace.
bool isTorn(QByteArrayView line)
{
    // Asked only about lines that failed to parse, to choose the wording: `{"time":"20` is torn,
    // while `hello` or a malformed `{...}` gets the parser's error.
    return line.startsWith('{') && !line.endsWith('}');
}

// Calls `take` with each record of the log that the filter keeps, in the order of the file,
// reading one line at a time; lines that are no record are named on `err`.
template<typename Take>
void readRecords(QFile &file, const QString &path, const RecordFilter &filter, QTextStream &err,
                 Take take)
{
    int lineNumber = 0;
    while (!file.atEnd()) {
        // Trimming takes off the line ending, so that a whole record ends in its brace for isTorn
        // and a blank line becomes empty.
        const QByteArray line = file.readLine().trimmed();
        // Counted before blank lines are skipped, so the number in a message is the line's place
        // in the file.
        ++lineNumber;
        if (line.isEmpty())
            continue;
        QString error;
        const std::optional<OperationRecord> record = vardeck::parseOperationLine(line, &error);
        if (!record) {
            err << "vardeck-cli: "
                << (isTorn(line)
                        ? VardeckCli::tr("%1 line %2 is a record cut short (the disk was full, or "
                                         "the program stopped while writing it); skipped")
                              .arg(path, QString::number(lineNumber))
                        : VardeckCli::tr("%1 line %2 is no operation record (%3); skipped")
                              .arg(path, QString::number(lineNumber), error))
                << Qt::endl;
            // One bad line costs only itself; the records after it are still read.
            continue;
        }
        if (filter.keeps(*record))
            take(*record);
    }
}

void printRecord(QTextStream &out, const OperationRecord &record)
{
    out << vardeck::logTimeText(record.time) << ' ' << record.program << ' ' << record.port << ' '
        << record.machine << ' ' << vardeck::operationName(record.operation) << ' ' << record.sent;
    // A negative count means there is none to tell and prints nothing; 0 is a real count and is
    // printed.
    if (record.framesAcknowledged >= 0)
        out << VardeckCli::tr(" %1 frames acknowledged").arg(record.framesAcknowledged);
    out << ": " << vardeck::messages::spokenOutcome(record.outcome);
    if (!record.serial.isEmpty())
        out << ' ' << record.serial;
    out << " (" << record.ms << " ms)" << Qt::endl;
}

// What the log says a terminal last got. The lines are written as operations end, so the
// latest is told by when an operation began, not by where its line is.
struct TerminalHistory
{
    // The settings and the serial number age separately: each has its own source record, and
    // `latest` governs only the spelling of the port. A terminal may have one without the other.
    QString port; // as its latest record spells it
    QDateTime latest;
    std::optional<OperationRecord> settings;
    std::optional<OperationRecord> serialSource; // the read or write that told the serial number
    QString serial;
};

// One terminal: a device and a machine number on it.
using TerminalKey = std::pair<QString, int>;

// The serial number an operation tells, if it tells one.
QString serialTold(const OperationRecord &record)
{
    // An unanswered operation proves nothing about the number the terminal holds, so it tells
    // none, even when a write carried one.
    if (!record.answered)
        return {};
    if (record.operation == Operation::SerialRead || record.operation == Operation::Scan)
        return record.serial;
    // A write's number is decoded from the hex of the frame that was sent. A frame that does not
    // decode gives an empty string, which takeIntoHistory treats as no number told.
    if (record.operation == Operation::SerialWrite) {
        const auto serial =
            vardeck::serialNumberOfWriteFrame(QByteArray::fromHex(record.sent.toLatin1()));
        return serial ? vardeck::serialNumberText(*serial) : QString();
    }
    return {};
}

// The time, frame, answer and outcome are given for any settings record; the decoded fields follow
// only when the frame can be read as settings, so a reader of the JSON must allow for their
// absence.
QJsonObject settingsObject(const OperationRecord &record)
{
    QJsonObject object{{QStringLiteral("time"), vardeck::logTimeText(record.time)},
                       {QStringLiteral("sent"), record.sent},
                       {QStringLiteral("answered"), record.answered},
                       {QStringLiteral("outcome"), record.outcome}};
    const auto settings = vardeck::settingsOfFrame(QByteArray::fromHex(record.sent.toLatin1()));
    if (!settings)
        return object;
    // The frame holds a single delay, and the door access flag decides which box it belongs to.
    // The object therefore has either "unlockDelay" or "punchDelay", not both.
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

// The text counterpart of settingsObject. The frame's hex comes first either way, so a frame that
// does not decode is still shown as it was sent.
QString settingsText(const OperationRecord &record)
{
    const auto settings = vardeck::settingsOfFrame(QByteArray::fromHex(record.sent.toLatin1()));
    QString text = VardeckCli::tr("settings ") + record.sent;
    if (settings) {
        const bool unlock =
            vardeck::delayBoxFor(settings->doorAccess) == vardeck::DelayBox::UnlockDelay;
        // The first arg() fills %1 to %3 in one pass; each later call takes the lowest marker
        // left, so the delay lands in %4 and the character set in %5. The order of the calls
        // matters.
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

// Works for lines in any order. If an operation begun at 10:05 is logged before one begun at
// 10:00, the later line finds the newer time in place and changes nothing. With equal times the
// later line wins, because the comparisons use >=.
void takeIntoHistory(std::map<TerminalKey, TerminalHistory> &terminals,
                     const OperationRecord &record)
{
    // The first record of a terminal creates its entry here, whatever the operation, so an entry
    // may end up with neither settings nor serial number; printLast passes over those.
    TerminalHistory &history = terminals[{record.device, record.machine}];
    if (!history.latest.isValid() || record.time >= history.latest) {
        history.latest = record.time;
        history.port = record.port;
    }
    if (record.operation == Operation::Settings &&
        (!history.settings || record.time >= history.settings->time))
        history.settings = record;
    // A record that tells no number is ignored, so a failed read does not erase the number learned
    // earlier.
    if (const QString serial = serialTold(record);
        !serial.isEmpty() && (!history.serialSource || record.time >= history.serialSource->time)) {
        history.serial = serial;
        history.serialSource = record;
    }
}

// The map's key orders the output by device, then by machine number, independent of the order in
// the log.
void printLast(QTextStream &out, const std::map<TerminalKey, TerminalHistory> &terminals, bool json)
{
    for (const auto &[key, history] : terminals) {
        if (!history.settings && !history.serialSource)
            continue; // renumbering or logos only: nothing to tell
        if (json) {
            QJsonObject object{{QStringLiteral("port"), history.port},
                               {QStringLiteral("device"), key.first},
                               {QStringLiteral("machine"), key.second}};
            // In JSON an unknown part is left out with its key, where the text form says so in
            // words.
            if (history.settings)
                object.insert(QStringLiteral("settings"), settingsObject(*history.settings));
            if (history.serialSource)
                object.insert(QStringLiteral("serial"),
                              QJsonObject{{QStringLiteral("serial"), history.serial},
                                          {QStringLiteral("time"),
                                           vardeck::logTimeText(history.serialSource->time)}});
            // Compact form keeps each object on one line, so the output can be read line by line.
            out << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
            continue;
        }
        out << history.port << ' ' << key.second << ": "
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

// With `last`, memory grows with the number of terminals; without it, with the number of records
// kept, since they must all be present to be sorted.
int printOperationLog(const BusRequest::LogQuery &query, bool json, QTextStream &out,
                      QTextStream &err)
{
    const QString path = vardeck::operationLogPath();
    vardeck::OperationLogFile log;
    if (const std::optional<vardeck::LogFailure> failure =
            log.open(path, vardeck::OperationLogFile::Access::Read)) {
        // A log that does not exist yet is a normal state and ends with 0; any other failure to
        // open ends with 1.
        if (log.isMissing()) {
            err << "vardeck-cli: " << VardeckCli::tr("nothing logged yet (%1)").arg(path)
                << Qt::endl;
            return 0;
        }
        err << "vardeck-cli: "
            << VardeckCli::tr("cannot read the operation log %1: %2")
                   .arg(path, vardeck::messages::logFailureReason(*failure))
            << Qt::endl;
        return 1;
    }
    // Borrows the handle: DontCloseHandle leaves closing it to `log`. Being declared after `log`,
    // the file is destroyed first and does not outlive the handle.
    QFile file;
    if (!file.open(log.handle(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        err << "vardeck-cli: "
            << VardeckCli::tr("cannot read the operation log %1: %2").arg(path, file.errorString())
            << Qt::endl;
        return 1;
    }
    const RecordFilter filter(query);
    if (query.last) {
        // Only each terminal's latest state is kept, so a log of any length fits in memory.
        std::map<TerminalKey, TerminalHistory> terminals;
        // Filtering comes before the history, so with a `since` the settings shown are the latest
        // from that time on, and older ones count as not sent.
        readRecords(file, path, filter, err, [&terminals](const OperationRecord &record) {
            takeIntoHistory(terminals, record);
        });
        printLast(out, terminals, json);
        return 0;
    }
    // The sort below is stable, so records that began at the same time keep their order in the
    // file.
    QList<OperationRecord> records;
    readRecords(file, path, filter, err,
                [&records](const OperationRecord &record) { records << record; });
    // Each line is written when its operation ended; they are shown by when they began.
    std::stable_sort(
        records.begin(), records.end(),
        [](const OperationRecord &a, const OperationRecord &b) { return a.time < b.time; });
    for (const OperationRecord &record : records) {
        // A JSON record goes out just as operationLine encodes it; no line end is added here.
        if (json)
            out << QString::fromUtf8(vardeck::operationLine(record));
        else
            printRecord(out, record);
    }
    // printRecord flushes through Qt::endl, but the JSON branch does not, so its text may still be
    // in the buffer.
    out.flush();
    return 0;
}
