#pragma once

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
    [[nodiscard]] OperationRecord record(Operation operation, const QString &port,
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

// Appends one whole line with a single write to a file opened for appending, so that lines of
// programs logging at the same time never mix; the file and its folder are made if missing.
// Returns why it failed, or an empty text.
[[nodiscard]] QString appendLogLine(const QString &path, const QByteArray &line);

// Appends the record to operationLogPath(). A log that cannot be written never stops an
// operation: the first failure of the process goes to the reporter set below, the others are
// dropped. Safe to call from several threads.
void logOperation(const OperationRecord &record);

// Receives the log's path and the reason for its first failure to be written.
using LogFailureReporter = std::function<void(const QString &path, const QString &reason)>;
void setLogFailureReporter(LogFailureReporter reporter);

} // namespace vardeck
