#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace vardeck {

// Why the operation log could not be opened or written.
struct LogFailure
{
    enum class Kind {
        FolderNotMade, // `path` is the folder
        IsFolder,
        IsNamedPipe,
        IsDevice,
        IsSpecialFile, // a socket, or anything else that is no regular file
        IsLink,        // `reason`: where the real file is
        OpenFailed,    // `reason`: the system's words
        WriteFailed,   // `reason`: the system's words
        WriteCutShort, // `written` of `size` bytes went out
    };

    Kind kind;
    QString path;
    QString reason;
    qint64 written = 0;
    qint64 size = 0;

    friend bool operator==(const LogFailure &, const LogFailure &) = default;
};

// The operation log as an open file, or why it is none. Only a regular file reached without a
// symbolic link is taken: the log is an audit record, so it must not be a pipe that blocks its
// writer, a device that swallows it, or a link planted to make the program append elsewhere.
class OperationLogFile
{
public:
    enum class Access { Append, Read };

    OperationLogFile() = default;
    OperationLogFile(const OperationLogFile &) = delete;
    OperationLogFile &operator=(const OperationLogFile &) = delete;
    ~OperationLogFile();

    // Append makes the file, and its folder, when missing; Read does not, and says OpenFailed
    // with the system's "no such file" then (see isMissing()).
    [[nodiscard]] std::optional<LogFailure> open(const QString &path, Access access);
    [[nodiscard]] int handle() const { return fd; }
    [[nodiscard]] bool isMissing() const { return missing; }

    // Writes `line` at the end with one write, on a line of its own: after a record that was
    // cut short (a full disk, a program stopped mid-write) the file does not end in a line
    // break, and one is put first so that the torn line does not swallow this one.
    // Opened for appending only.
    [[nodiscard]] std::optional<LogFailure> appendLine(const QByteArray &line);

private:
    QString path;
    int fd = -1;
    bool missing = false;
};

} // namespace vardeck
