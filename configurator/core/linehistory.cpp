#include "linehistory.h"

#include "serialchannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace vardeck {

namespace {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// An unsettled line stops mattering once it has been closed this long: whatever the terminal
// still sent for the last frame has come by then and was thrown away with the closed port.
constexpr Milliseconds UnsettledFor = 5s;

const QByteArray UnsettledField = "unsettled";
const QByteArray ClosedField = "closed-ms";
const QByteArray PortField = "port";

// Milliseconds on the monotonic clock, which every process on the machine shares; it starts
// again at boot, so a record from before the last boot seems to come from the future.
Milliseconds monotonicNow()
{
    return std::chrono::duration_cast<Milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// The folder is the user's own: made by them, closed to others, not a link someone else put
// there.
bool isOwnPrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() && info.ownerId() == ::getuid() &&
           (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                  QFileDevice::ReadOther | QFileDevice::WriteOther)) == 0;
}

QString makePrivateFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return isOwnPrivateFolder(path) ? path : QString();
}

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && (QFileInfo::exists(runtime) || !makePrivateFolder(runtime).isEmpty()))
        return makePrivateFolder(runtime + QStringLiteral("/vardeck"));
    return makePrivateFolder(QDir::tempPath() + QStringLiteral("/vardeck-%1").arg(::getuid()));
}

// The port as its record is filed, whatever name reached it: a serial device by its real path
// (links resolved), a network port by its address.
QString recordKey(const PortChoice &port)
{
    if (port.isNetwork())
        return port.displayName();
    const QString path = systemLocation(port.device);
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? path : real;
}

} // namespace

LineHistory::LineHistory(const QString &folder)
    : recordFolder(folder.isEmpty() ? runtimeFolder() : makePrivateFolder(folder))
{}

QString LineHistory::fileFor(const QString &key) const
{
    return recordFolder + u'/' +
           QString::fromLatin1(
               QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".line");
}

std::optional<LineHistory::Entry> LineHistory::read(const QString &key) const
{
    if (recordFolder.isEmpty())
        return inProcess.contains(key) ? std::optional(inProcess.value(key)) : std::nullopt;
    QFile file(fileFor(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A record that cannot be read whole says nothing good of the line.
    Entry entry{true, monotonicNow()};
    bool unsettledRead = false;
    bool closedRead = false;
    for (const QByteArray &line : file.read(1024).split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        const QByteArray field = line.left(blank);
        const QByteArray value = line.mid(blank + 1);
        bool ok = false;
        if (field == UnsettledField && (value == "0" || value == "1")) {
            entry.unsettled = value == "1";
            unsettledRead = true;
        } else if (field == ClosedField) {
            const qint64 ms = value.toLongLong(&ok);
            if (ok)
                entry.closedAt = Milliseconds(ms);
            closedRead = ok;
        }
    }
    if (!unsettledRead || !closedRead)
        return Entry{true, monotonicNow()};
    return entry;
}

std::optional<LineRecord> LineHistory::recall(const PortChoice &port) const
{
    const std::optional<Entry> entry = read(recordKey(port));
    if (!entry)
        return std::nullopt;
    const Milliseconds since = monotonicNow() - entry->closedAt;
    if (since < 0ms)
        return std::nullopt; // from before the last boot
    const bool unsettled = entry->unsettled && since < UnsettledFor;
    return LineRecord{unsettled, since};
}

void LineHistory::remember(const PortChoice &port, bool unsettled)
{
    const QString key = recordKey(port);
    const Entry entry{unsettled, monotonicNow()};
    if (recordFolder.isEmpty()) {
        inProcess.insert(key, entry);
        return;
    }
    QSaveFile file(fileFor(key));
    if (!file.open(QIODevice::WriteOnly)) {
        inProcess.insert(key, entry);
        return;
    }
    file.write(UnsettledField + ' ' + (unsettled ? "1" : "0") + '\n' + ClosedField + ' ' +
               QByteArray::number(qint64(entry.closedAt.count())) + '\n' + PortField + ' ' +
               key.toUtf8() + '\n');
    file.commit();
}

} // namespace vardeck
