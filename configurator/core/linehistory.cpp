#include "linehistory.h"

#include "devicekey.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vardeck {

namespace {

using namespace std::chrono_literals;
using Milliseconds = std::chrono::milliseconds;

// An unsettled line stops mattering once it has been closed this long: whatever the terminal
// still sent for the last frame has come by then and was thrown away with the closed port.
constexpr Milliseconds UnsettledFor = 5s;
// A record is a few short lines; anything longer is not one of ours.
constexpr qsizetype RecordLimit = 1024;
// Every user's programs update the same file.
constexpr mode_t RecordMode = 0666;

const QByteArray UnsettledField = "unsettled";
const QByteArray ClosedField = "closed-ms";
const QByteArray UnansweredField = "unanswered-ms";
const QByteArray DeviceField = "device";
const QByteArray PortField = "port";

// Milliseconds on the monotonic clock, which every process on the machine shares; it starts
// again at boot, so a record from before the last boot seems to come from the future.
Milliseconds monotonicNow()
{
    return std::chrono::duration_cast<Milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// A folder every user may write to, where nobody can remove or rename another's file.
bool isSharedFolder(const char *path)
{
    struct stat info
    {
    };
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0 &&
           ::access(path, W_OK | X_OK) == 0;
}

// Where the serial ports' lock files are kept, else the shared temporary folder; a site (or a
// test suite, whose pseudo-terminals come and go by the hundred) may name another.
QString sharedFolder()
{
    const QString chosen = qEnvironmentVariable("VARDECK_LINE_RECORDS");
    if (!chosen.isEmpty() && QDir().mkpath(chosen))
        return chosen;
    for (const char *folder : {"/run/lock", "/var/lock"}) {
        if (isSharedFolder(folder))
            return QString::fromLatin1(folder);
    }
    return QStringLiteral("/tmp");
}

// Which device a local port's path is now: a recycled pseudo-terminal number or an adapter
// plugged in again is a new device node, and an earlier line's record is none of its business.
QByteArray deviceIdentity(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(quint64(info.st_rdev)) + ':' +
           QByteArray::number(quint64(info.st_ino)) + ':' +
           QByteArray::number(qint64(info.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qint64(info.st_ctim.tv_nsec));
}

// A record file that may be used: a plain file with no other name, which one of this system's
// programs made (the user's own or root's, or one open to everyone as they make them).
bool isUsableRecord(int fd)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)
        return false;
    return info.st_uid == ::geteuid() || info.st_uid == 0 ||
           (info.st_mode & RecordMode) == RecordMode;
}

class Descriptor
{
public:
    explicit Descriptor(int fd)
        : fd(fd)
    {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd;
};

} // namespace

LineHistory::LineHistory(const QString &folder)
    : recordFolder(folder.isEmpty() ? sharedFolder() : folder)
{}

QString LineHistory::fileFor(const QString &key) const
{
    return recordFolder + QStringLiteral("/vardeck-line.") +
           QString::fromLatin1(
               QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

std::optional<LineHistory::Entry> LineHistory::read(const QString &key) const
{
    // What this process could not write down is newer than whatever the file says.
    if (inProcess.contains(key))
        return inProcess.value(key);
    const Descriptor file(::open(QFile::encodeName(fileFor(key)).constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0 || !isUsableRecord(file.fd) || ::flock(file.fd, LOCK_SH) != 0)
        return std::nullopt;
    QByteArray text(RecordLimit, '\0');
    const ssize_t size = ::read(file.fd, text.data(), size_t(text.size()));
    text.truncate(std::max<ssize_t>(size, 0));

    // A record that cannot be read whole says nothing good of the line.
    const Entry garbled{true, monotonicNow(), monotonicNow(), {}};
    Entry entry;
    bool unsettledRead = false;
    bool closedRead = false;
    for (const QByteArray &line : text.split('\n')) {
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
        } else if (field == UnansweredField) {
            const qint64 ms = value.toLongLong(&ok);
            if (!ok)
                return garbled;
            entry.unansweredAt = Milliseconds(ms);
        } else if (field == DeviceField) {
            entry.device = value;
        }
    }
    if (!unsettledRead || !closedRead)
        return garbled;
    return entry;
}

bool LineHistory::write(const QString &key, const Entry &entry) const
{
    const Descriptor file(::open(QFile::encodeName(fileFor(key)).constData(),
                                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                                 RecordMode));
    if (file.fd < 0 || !isUsableRecord(file.fd) || ::flock(file.fd, LOCK_EX) != 0)
        return false;
    struct stat info
    {
    };
    // Open to every user whatever the umask, so that the next program may be anyone's.
    if (::fstat(file.fd, &info) == 0 && info.st_uid == ::geteuid() &&
        (info.st_mode & 07777) != RecordMode)
        ::fchmod(file.fd, RecordMode);
    QByteArray text = UnsettledField + ' ' + (entry.unsettled ? "1" : "0") + '\n' + ClosedField +
                      ' ' + QByteArray::number(qint64(entry.closedAt.count())) + '\n';
    if (entry.unansweredAt)
        text +=
            UnansweredField + ' ' + QByteArray::number(qint64(entry.unansweredAt->count())) + '\n';
    if (!entry.device.isEmpty())
        text += DeviceField + ' ' + entry.device + '\n';
    text += PortField + ' ' + key.toUtf8() + '\n';
    // Rewritten in place: in a shared folder, another user's file cannot be replaced.
    return ::ftruncate(file.fd, 0) == 0 &&
           ::pwrite(file.fd, text.constData(), size_t(text.size()), 0) == text.size();
}

std::optional<LineRecord> LineHistory::recall(const PortChoice &port) const
{
    const QString key = deviceKey(port);
    const std::optional<Entry> entry = read(key);
    if (!entry)
        return std::nullopt;
    if (!port.isNetwork() && !entry->device.isEmpty() && entry->device != deviceIdentity(key))
        return std::nullopt; // another device under the same name
    const Milliseconds now = monotonicNow();
    const Milliseconds since = now - entry->closedAt;
    if (since < 0ms)
        return std::nullopt; // from before the last boot
    LineRecord record{entry->unsettled && since < UnsettledFor, since, std::nullopt};
    if (record.unsettled && entry->unansweredAt && *entry->unansweredAt <= now)
        record.sinceUnanswered = now - *entry->unansweredAt;
    return record;
}

void LineHistory::remember(const PortChoice &port, bool unsettled,
                           std::optional<Milliseconds> unansweredAt)
{
    const QString key = deviceKey(port);
    Entry entry{unsettled, monotonicNow(), unansweredAt, {}};
    if (!port.isNetwork())
        entry.device = deviceIdentity(key);
    if (write(key, entry))
        inProcess.remove(key);
    else
        inProcess.insert(key, entry);
}

} // namespace vardeck
