/*
 * Reads a whole file through QFile, checking its kind and reported size before reading.
 */
#include "regularfile.h"

#include <QFile>
#include <QFileInfo>

namespace quorvel {

RegularFileRead readRegularFile(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    QFile file(path);
    // A path that does not exist passes here, so that open() fails and supplies the reason.
    if (info.exists() && !info.isFile())
        return {QByteArray(), FileReadFault::NotRegular, QString(), 0};
    if (!file.open(QIODevice::ReadOnly))
        return {QByteArray(), FileReadFault::CannotOpen, file.errorString(), 0};
    if (file.size() > limit)
        return {QByteArray(), FileReadFault::TooLarge, QString(), file.size()};
    RegularFileRead read;
    // One byte beyond the limit shows a file larger than its reported size: with a limit of 10, 11
    // bytes read mean TooLarge.
    read.bytes = file.read(limit + 1);
    if (read.bytes.size() > limit)
        return {QByteArray(), FileReadFault::TooLarge, QString(), read.bytes.size()};
    if (file.error() != QFileDevice::NoError)
        return {QByteArray(), FileReadFault::CannotRead, file.errorString(), 0};
    return read;
}

} // namespace quorvel
