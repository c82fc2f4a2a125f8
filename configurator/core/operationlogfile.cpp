#include "operationlogfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vardeck {

namespace {

constexpr mode_t LogFileMode = 0644;
// How long a writer waits for another one to finish its line: a single write, so never long. A
// lock held longer (a program stuck or hostile) is not waited for: the line goes out anyway.
constexpr std::chrono::milliseconds LockPatience{50};
constexpr useconds_t LockPauseUs = 500;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What kind of file that is no regular file stands at `path`; nullopt for a regular one.
std::optional<LogFailure::Kind> irregularKind(mode_t mode)
{
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISLNK(mode))
        return LogFailure::Kind::IsLink;
    if (S_ISDIR(mode))
        return LogFailure::Kind::IsFolder;
    if (S_ISFIFO(mode))
        return LogFailure::Kind::IsNamedPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return LogFailure::Kind::IsDevice;
    return LogFailure::Kind::IsSpecialFile;
}

LogFailure irregular(LogFailure::Kind kind, const QString &path)
{
    LogFailure failure{kind, path, {}};
    if (kind == LogFailure::Kind::IsLink) {
        const QFileInfo link(path);
        const QString real = link.canonicalFilePath();
        failure.reason = real.isEmpty() ? link.symLinkTarget() : real;
    }
    return failure;
}

// The programs of this system hold the log's lock from looking at its end to the end of their
// write, so that one does not see another's line half copied and take it for a torn one.
class WriterLock
{
public:
    explicit WriterLock(int fd)
        : fd(fd)
    {
        const auto deadline = std::chrono::steady_clock::now() + LockPatience;
        while (!held) {
            held = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (held || (errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() >= deadline)
                break;
            ::usleep(LockPauseUs);
        }
    }
    ~WriterLock()
    {
        if (held)
            ::flock(fd, LOCK_UN);
    }
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

private:
    int fd;
    bool held = false;
};

int openRetrying(const QByteArray &name, int flags)
{
    int fd = -1;
    do
        fd = ::open(name.constData(), flags, LogFileMode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

OperationLogFile::~OperationLogFile()
{
    if (fd >= 0)
        ::close(fd);
}

std::optional<LogFailure> OperationLogFile::open(const QString &logPath, Access access)
{
    path = logPath;
    const QByteArray name = QFile::encodeName(path);
    // Looked at first, so that a device is not even opened (opening some has effects of its
    // own); checked again on the open file, which is what counts should the name change.
    struct stat status
    {
    };
    if (::lstat(name.constData(), &status) == 0) {
        if (const std::optional<LogFailure::Kind> kind = irregularKind(status.st_mode))
            return irregular(*kind, path);
    }
    // O_NONBLOCK: a pipe put there in between does not hold the program; O_NOFOLLOW: nor does a
    // link make it write elsewhere.
    const int common = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    const int flags =
        access == Access::Append ? O_RDWR | O_APPEND | O_CREAT | common : O_RDONLY | common;
    fd = openRetrying(name, flags);
    if (fd < 0 && errno == ENOENT && access == Access::Append) {
        // The first line of a new log: its folder may not be there yet.
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            return LogFailure{LogFailure::Kind::FolderNotMade, folder, {}};
        fd = openRetrying(name, flags);
    }
    if (fd < 0) {
        const int error = errno;
        missing = error == ENOENT;
        if (::lstat(name.constData(), &status) == 0) {
            if (const std::optional<LogFailure::Kind> kind = irregularKind(status.st_mode))
                return irregular(*kind, path);
        }
        return LogFailure{LogFailure::Kind::OpenFailed, path, systemReason(error)};
    }
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        return LogFailure{LogFailure::Kind::OpenFailed, path, systemReason(error)};
    }
    if (const std::optional<LogFailure::Kind> kind = irregularKind(status.st_mode)) {
        ::close(fd);
        fd = -1;
        return irregular(*kind, path);
    }
    return std::nullopt;
}

std::optional<LogFailure> OperationLogFile::appendLine(const QByteArray &line)
{
    const WriterLock lock(fd);
    QByteArray whole = line;
    struct stat status
    {
    };
    char last = '\n';
    if (::fstat(fd, &status) == 0 && status.st_size > 0 &&
        ::pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n')
        whole.prepend('\n');
    // One write: with O_APPEND the system puts the whole line at the end of the file at once. A
    // write cut short is not continued, since another program's line may follow it by then; the
    // next record begins on a line of its own instead.
    ssize_t written = -1;
    do
        written = ::write(fd, whole.constData(), size_t(whole.size()));
    while (written < 0 && errno == EINTR);
    if (written < 0)
        return LogFailure{LogFailure::Kind::WriteFailed, path, systemReason(errno)};
    if (written != whole.size()) {
        LogFailure failure{LogFailure::Kind::WriteCutShort, path, {}};
        failure.written = written;
        failure.size = whole.size();
        return failure;
    }
    return std::nullopt;
}

} // namespace vardeck
