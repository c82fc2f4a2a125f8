#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

enum class FileReadFault { None, CannotOpen, NotRegular, TooLarge, CannotRead };

struct RegularFileRead
{
    QByteArray bytes;
    FileReadFault fault = FileReadFault::None;
    QString reason;  // the system's, for CannotOpen and CannotRead
    qint64 size = 0; // for TooLarge: what the file holds, or at least limit + 1
};

// The whole of a regular file of at most `limit` bytes. Anything else (a folder, a device such
// as /dev/zero, a FIFO) is refused before a byte is read; a FIFO is opened without waiting for a
// writer, so that it cannot hang the program.
[[nodiscard]] RegularFileRead readRegularFile(const QString &path, qint64 limit);

} // namespace quorvel
