/*
 * Keeps a log of operations as JSON lines and reads such lines back into records. OperationClock
 * stamps a record's time and duration, the caller fills in the result, and logOperation() turns it
 * into a line and appends it to the file that the environment selects. One table of names serves
 * both writing and reading, so the two directions agree. The state for reporting failures is
 * shared by the whole process behind a mutex, and a reporter has to be set before the first
 * failure to hear of it.
 */
#include "operationlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

struct FailureReport
{
    QMutex mutex;
    LogFailureReporter reporter;
    // Set by the first failure and not cleared again, so later ones stay quiet.
    bool reported = false;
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
        {QStringLiteral("machine"), record.machine},
        {QStringLiteral("operation"), operationName(record.operation)},
        {QStringLiteral("sent"), record.sent},
        {QStringLiteral("outcome"), record.outcome},
        {QStringLiteral("answered"), record.answered},
        {QStringLiteral("ms"), record.ms},
    };
    // A count of 0 is written, as it is a result; -1 leaves the key out, and the reader's default
    // turns the missing key back into -1.
    if (record.framesAcknowledged >= 0)
        object.insert(QStringLiteral("frames"), record.framesAcknowledged);
    if (!record.serial.isEmpty())
        object.insert(QStringLiteral("serial"), record.serial);
    // Compact JSON has no line breaks of its own, and one inside a text is escaped, so the line
    // feed added here is the only one and marks the end of the record.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<OperationRecord> parseOperationLine(QByteArrayView line, QString *error)
{
    // Lets each check store its reason and return in one statement; `error` may be null.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &parseError);
    // Valid JSON such as "[1]" also ends here, without a parse error to quote, hence the second
    // text.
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
    // toInt(-1) also gives -1 for a number with a fraction, so 3.5 is refused like -1 and 256.
    if (!machine.isDouble() || machine.toInt(-1) < 0 || machine.toInt(-1) > 255)
        return fail(QStringLiteral("no machine number"));
    record.machine = machine.toInt();
    // From here on a missing key is no error: it leaves an empty text, false, 0, or -1 for the
    // frames.
    record.program = object.value(QStringLiteral("program")).toString();
    record.port = object.value(QStringLiteral("port")).toString();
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

QString appendLogLine(const QString &path, const QByteArray &line)
{
    const QByteArray name = QFile::encodeName(path);
    // A signal may interrupt the call before it has opened anything, so EINTR means trying again.
    // The mode counts only when the file is created, and the process's umask narrows it.
    const auto openForAppending = [&name] {
        int fd = -1;
        do
            fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        while (fd < 0 && errno == EINTR);
        return fd;
    };
    int fd = openForAppending();
    if (fd < 0 && errno == ENOENT) {
        // The first line of a new log: its folder may not be there yet.
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot make the folder %1").arg(folder);
        fd = openForAppending();
    }
    if (fd < 0)
        return systemReason(errno);
    // One write: with O_APPEND the system puts the whole line at the end of the file at once. A
    // write cut short is not continued, since another program's line may follow it by then.
    ssize_t written = -1;
    // Repeating cannot double the line: a write that fails with EINTR has put nothing in the file.
    do
        written = ::write(fd, line.constData(), size_t(line.size()));
    while (written < 0 && errno == EINTR);
    // Saved first, since close() may set errno itself.
    const int writeError = errno;
    ::close(fd);
    if (written < 0)
        return systemReason(writeError);
    if (written != line.size())
        return QStringLiteral("only %1 of %2 bytes were written").arg(written).arg(line.size());
    return {};
}

// Returns nothing, so a caller goes on whether or not the line was written.
void logOperation(const OperationRecord &record)
{
    const QString path = operationLogPath();
    const QString failure = appendLogLine(path, operationLine(record));
    if (failure.isEmpty())
        return;
    FailureReport &report = failureReport();
    LogFailureReporter reporter;
    {
        // Testing and setting the flag under one lock lets a single thread report when several
        // fail at once. The flag is spent even if no reporter is set. The reporter is copied and
        // called after the lock is released: QMutex is not recursive, so one that logs or sets a
        // reporter itself would otherwise block for good.
        const QMutexLocker lock(&report.mutex);
        if (report.reported)
            return;
        report.reported = true;
        reporter = report.reporter;
    }
    if (reporter)
        reporter(path, failure);
}

// Call it when the operation has ended, as `ms` is taken at this moment. The frame sent, the
// outcome, the answer and any serial number are left at their defaults for the caller to fill in.
OperationRecord OperationClock::record(Operation operation, const QString &port, int machine) const
{
    OperationRecord record;
    record.time = begun;
    record.program = QCoreApplication::applicationName();
    record.port = port;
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
