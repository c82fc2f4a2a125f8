#pragma once

#include "operationlogfile.h"
#include "portname.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <optional>

namespace vardeck {

// What an operation sent to a terminal.
enum class Operation { Settings, Renumber, SerialRead, SerialWrite, Logo, Scan };

[[nodiscard]] QString operationName(Operation operation);
[[nodiscard]] std::optional<Operation> operationNamed(const QString &name);

// One terminal's exchanges of one operation, as a line of the operation log.
struct OperationRecord
{
    QDateTime time; // when the operation began
    QString program;
    QString port;    // as messages name it
    QString device;  // the device key of the port: every spelling of one device gives one key
    int machine = 0; // the address byte the frames went out under
    Operation operation = Operation::Settings;
    QString sent;                // the frame in hex, or "sha256:" and the logo file's digest
    int framesAcknowledged = -1; // a logo's acknowledged frames; -1 for the other operations
    QString outcome;             // the status line's text
    bool answered = false;
    QString serial; // a serial number read, as the serial number box shows it
    qint64 ms = 0;

    friend bool operator==(const OperationRecord &, const OperationRecord &) = default;
};

// When an operation on one terminal began, to fill in its record once it has ended.
struct OperationClock
{
    QDateTime begun = QDateTime::currentDateTime();
    QElapsedTimer clock;

    OperationClock() { clock.start(); }
    // A record of this program with the time and the milliseconds taken so far filled in.
    [[nodiscard]] OperationRecord record(Operation operation, const PortChoice &port,
                                         int machine) const;
};

// The record as one compact JSON object ending in a line feed.
[[nodiscard]] QByteArray operationLine(const OperationRecord &record);
// A line of the log read back; nullopt, with the reason in `error`, when it is no record.
[[nodiscard]] std::optional<OperationRecord> parseOperationLine(QByteArrayView line,
                                                                QString *error = nullptr);

// ISO 8601 with milliseconds and the offset, "+00:00" included: how the log writes a time.
[[nodiscard]] QString logTimeText(const QDateTime &time);

// "05 20 00 00 00": how the log writes a frame.
[[nodiscard]] QString frameHex(const QByteArray &frame);

// The log file: $VARDECK_LOG if set, else attendance-tools/operations.jsonl under
// $XDG_STATE_HOME, or under ~/.local/state when that is not set or not absolute.
[[nodiscard]] QString operationLogPath();

// Appends one whole line with a single write to the log at `path` (see OperationLogFile), so
// that lines of programs logging at the same time never mix; the file and its folder are made
// if missing.
[[nodiscard]] std::optional<LogFailure> appendLogLine(const QString &path, const QByteArray &line);

// Whether the log can be opened for appending now, before anything is sent; it is made if
// missing.
[[nodiscard]] std::optional<LogFailure> checkOperationLog();

// Appends the record to operationLogPath(). A log that cannot be written never stops an
// operation: each failure goes to the reporter set below. Safe to call from several threads.
void logOperation(const OperationRecord &record);

// Receives why a record could not be written, at every record that could not.
using LogFailureReporter = std::function<void(const LogFailure &failure)>;
void setLogFailureReporter(LogFailureReporter reporter);

} // namespace vardeck
