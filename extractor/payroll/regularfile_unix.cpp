#include "regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr qsizetype ReadPiece = qsizetype(1) << 16;

RegularFileRead failed(FileReadFault fault, QString reason = QString(), qint64 size = 0)
{
    return {QByteArray(), fault, std::move(reason), size};
}

} // namespace

RegularFileRead readRegularFile(const QString &path, qint64 limit)
{
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer. It changes nothing for a
    // regular file, whose reads never wait.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed(FileReadFault::CannotOpen, qt_error_string(errno));
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return failed(FileReadFault::CannotRead, qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        return failed(FileReadFault::NotRegular);
    if (status.st_size > limit)
        return failed(FileReadFault::TooLarge, QString(), status.st_size);

    // A file that grows while it is read is still held to the limit.
    RegularFileRead read;
    read.bytes.reserve(qsizetype(status.st_size));
    for (;;) {
        const qsizetype at = read.bytes.size();
        read.bytes.resize(at + ReadPiece);
        const ssize_t got = ::read(fd, read.bytes.data() + at, size_t(ReadPiece));
        if (got < 0 && errno == EINTR) {
            read.bytes.resize(at);
            continue;
        }
        if (got < 0)
            return failed(FileReadFault::CannotRead, qt_error_string(errno));
        read.bytes.resize(at + got);
        if (got == 0)
            break;
        if (read.bytes.size() > limit)
            return failed(FileReadFault::TooLarge, QString(), read.bytes.size());
    }
    return read;
}

} // namespace quorvel
