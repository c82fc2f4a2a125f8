#include "operationlog.h"

#include "devicekey.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <array>

namespace vardeck {

namespace {

constexpr int SecondsPerMinute = 60;
constexpr int MinutesPerHour = 60;

struct OperationName
{
    Operation operation;
    const char *name;
};

// These names stand in the log files: after a change of one, parseOperationLine() refuses the
// lines written under the old name. A new operation needs an entry here, or operationName() gives
// an empty text that cannot be read back.
constexpr std::array<OperationName, 6> OperationNames{{
    {Operation::Settings, "settings"},
    {Operation::Renumber, "renumber"},
    {Operation::SerialRead, "serial-read"},
    {Operation::SerialWrite, "serial-write"},
    {Operation::Logo, "logo"},
    {Operation::Scan, "scan"},
}};

} // namespace

// The offset is written out by hand because Qt's ISO format shortens that of UTC to "Z". An offset
// of -12600 seconds is -210 minutes, and 210 splits into 3 and 30: "-03:30".
QString logTimeText(const QDateTime &time)
{
    const int offsetMinutes = time.offsetFromUtc() / SecondsPerMinute;
    // The sign is written separately: at -30 minutes the hours come to 0, which could not carry
    // it.
    const int absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QStringLiteral("%1%2:%3")
               .arg(QLatin1Char(offsetMinutes < 0 ? '-' : '+'))
               .arg(absolute / MinutesPerHour, 2, 10, QLatin1Char('0'))
               .arg(absolute % MinutesPerHour, 2, 10, QLatin1Char('0'));
}

namespace {

struct FailureReport
{
    QMutex mutex;
    LogFailureReporter reporter;
};

FailureReport &failureReport()
{
    static FailureReport report;
    return report;
}

} // namespace

QString operationName(Operation operation)
{
    for (const OperationName &entry : OperationNames)
        if (entry.operation == operation)
            return QString::fromLatin1(entry.name);
    return {};
}

// An exact comparison, letter case included; an empty name matches no entry.
std::optional<Operation> operationNamed(const QString &name)
{
    for (const OperationName &entry : OperationNames)
        if (name == QLatin1String(entry.name))
            return entry.operation;
    return std::nullopt;
}

QString frameHex(const QByteArray &frame)
{
    return QString::fromLatin1(frame.toHex(' ').toUpper());
}

QByteArray operationLine(const OperationRecord &record)
{
    QJsonObject object{
        {QStringLiteral("time"), logTimeText(record.time)},
        {QStringLiteral("program"), record.program},
        {QStringLiteral("port"), record.port},
        {QStringLiteral("device"), record.device},
        {QStringLiteral("machine"), record.machine},
        {QStringLiteral("operation"), operationName(record.operation)},
        {QStringLiteral("sent"), record.sent},
        {QStringLiteral("outcome"), record.outcome},
        {QStringLiteral("answered"), record.answered},
        {QStringLiteral("ms"), record.ms},
    };
    if (record.framesAcknowledged >= 0)
        object.insert(QStringLiteral("frames"), record.framesAcknowledged);
    if (!record.serial.isEmpty())
        object.insert(QStringLiteral("serial"), record.serial);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<OperationRecord> parseOperationLine(QByteArrayView line, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &parseError);
    if (!document.isObject())
        return fail(parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                 : QStringLiteral("not an object"));
    const QJsonObject object = document.object();
    OperationRecord record;
    record.time =
        QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    if (!record.time.isValid())
        return fail(QStringLiteral("no valid time"));
    const std::optional<Operation> operation =
        operationNamed(object.value(QStringLiteral("operation")).toString());
    if (!operation)
        return fail(QStringLiteral("no known operation"));
    record.operation = *operation;
    const QJsonValue machine = object.value(QStringLiteral("machine"));
    if (!machine.isDouble() || machine.toInt(-1) < 0 || machine.toInt(-1) > 255)
        return fail(QStringLiteral("no machine number"));
    record.machine = machine.toInt();
    record.program = object.value(QStringLiteral("program")).toString();
    record.port = object.value(QStringLiteral("port")).toString();
    // Records written before the device key was kept stand for their port as written.
    record.device = object.value(QStringLiteral("device")).toString(record.port);
    record.sent = object.value(QStringLiteral("sent")).toString();
    record.framesAcknowledged = object.value(QStringLiteral("frames")).toInt(-1);
    record.outcome = object.value(QStringLiteral("outcome")).toString();
    record.answered = object.value(QStringLiteral("answered")).toBool();
    record.serial = object.value(QStringLiteral("serial")).toString();
    record.ms = object.value(QStringLiteral("ms")).toInteger();
    return record;
}

QString operationLogPath()
{
    const QString chosen = qEnvironmentVariable("VARDECK_LOG");
    if (!chosen.isEmpty())
        return chosen;
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable is an empty text, which is not absolute, and so takes the default too.
    if (!QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QStringLiteral("/attendance-tools/operations.jsonl");
}

std::optional<LogFailure> appendLogLine(const QString &path, const QByteArray &line)
{
    OperationLogFile file;
    if (std::optional<LogFailure> failure = file.open(path, OperationLogFile::Access::Append))
        return failure;
    return file.appendLine(line);
}

std::optional<LogFailure> checkOperationLog()
{
    OperationLogFile file;
    return file.open(operationLogPath(), OperationLogFile::Access::Append);
}

void logOperation(const OperationRecord &record)
{
    const std::optional<LogFailure> failure =
        appendLogLine(operationLogPath(), operationLine(record));
    if (!failure)
        return;
    FailureReport &report = failureReport();
    LogFailureReporter reporter;
    {
        const QMutexLocker lock(&report.mutex);
        reporter = report.reporter;
    }
    if (reporter)
        reporter(*failure);
}

OperationRecord OperationClock::record(Operation operation, const PortChoice &port,
                                       int machine) const
{
    OperationRecord record;
    record.time = begun;
    record.program = QCoreApplication::applicationName();
    record.port = port.displayName();
    record.device = deviceKey(port);
    record.machine = machine;
    record.operation = operation;
    record.ms = clock.elapsed();
    return record;
}

// Replaces the previous reporter but does not rearm the report: after a first failure the new one
// is not called.
void setLogFailureReporter(LogFailureReporter reporter)
{
    FailureReport &report = failureReport();
    const QMutexLocker lock(&report.mutex);
    report.reporter = std::move(reporter);
}

} // namespace vardeck
