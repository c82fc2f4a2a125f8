#include "logofile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vardeck {

namespace {

constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
constexpr int HexBase = 16;
const QString LogoFileName = QStringLiteral("bmp.txt");
// A logo line needs 32 characters. A line far longer than any text editor would write is not a
// logo file's (a device or a binary file): it is refused rather than read on without end.
constexpr int MaxLineBytes = 64 * 1024;

bool isDroppedInsidePair(char c)
{
    return c == ' ' || c == '\t' || c == LineFeed;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

quint8 pairValue(QByteArrayView line, qsizetype first)
{
    int value = 0;
    for (qsizetype i = first; i < first + 2 && i < line.size(); ++i) {
        const char c = line[i];
        if (isDroppedInsidePair(c))
            continue;
        const int digit = hexDigitValue(c);
        if (digit < 0)
            break;
        value = value * HexBase + digit;
    }
    return static_cast<quint8>(value);
}

// What `path` is when it exists and is no folder but cannot serve as a logo file: reading a
// named pipe blocks until someone writes to it, and a device such as /dev/zero never ends.
// Nullopt when it is a regular file (after following symbolic links).
std::optional<FailureKind> specialFileKind(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return std::nullopt;
    if (S_ISFIFO(status.st_mode))
        return FailureKind::LogoIsNamedPipe;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return FailureKind::LogoIsDevice;
    return FailureKind::LogoIsSpecialFile;
#else
    if (QFileInfo(path).isFile())
        return std::nullopt;
    return FailureKind::LogoIsSpecialFile;
#endif
}

// Opens a regular file for reading without ever blocking in open: the path may have been
// replaced by a named pipe since it was looked at. `name` is the path as messages show it.
std::optional<Failure> openRegularFile(QFile &file, const QString &path, const QString &name)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES ? Failure(FailureKind::LogoNotReadable, name)
                               : Failure(FailureKind::LogoOpenFailed, name,
                                         QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Failure(FailureKind::LogoIsSpecialFile, name);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failure(FailureKind::LogoOpenFailed, name, file.errorString());
    }
    return std::nullopt;
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo(path).isReadable()
                   ? Failure(FailureKind::LogoOpenFailed, name, file.errorString())
                   : Failure(FailureKind::LogoNotReadable, name);
    return std::nullopt;
#endif
}

} // namespace

LogoPiece parseLogoLine(QByteArrayView line)
{
    LogoPiece piece{};
    for (int k = 0; k < LogoPieceSize; ++k)
        piece[k] = pairValue(line, 2 * k);
    return piece;
}

QString defaultLogoPath(const QString &programFolder)
{
    QString path = QDir::fromNativeSeparators(programFolder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QDir::toNativeSeparators(path + LogoFileName);
}

LogoFileReader::LogoFileReader() = default;

LogoFileReader::~LogoFileReader()
{
    close();
}

bool LogoFileReader::open(const QString &path)
{
    close();
    m_linesRead = 0;
    m_failure.reset();
    m_name = QDir::toNativeSeparators(path);
    if (path.isEmpty())
        return fail(FailureKind::LogoNotChosen);

    const QFileInfo info(path);
    if (!info.exists())
        return fail(FailureKind::LogoMissing);
    if (info.isDir())
        return fail(FailureKind::LogoIsFolder);
    if (const std::optional<FailureKind> special = specialFileKind(path))
        return fail(*special);

    auto file = std::make_unique<QFile>();
    if (std::optional<Failure> failure = openRegularFile(*file, path, m_name)) {
        m_failure = std::move(failure);
        return false;
    }
    m_file = std::move(file);
    m_device = m_file.get();
    return true;
}

bool LogoFileReader::open(QIODevice *device, const QString &name)
{
    close();
    m_linesRead = 0;
    m_failure.reset();
    m_name = name;
    if (!device->isOpen()) {
        if (!device->open(QIODevice::ReadOnly))
            return fail(FailureKind::LogoOpenFailed, device->errorString());
        m_closeDeviceOnClose = true;
    } else if (!device->isReadable()) {
        return fail(FailureKind::LogoNotReadable);
    }
    m_device = device;
    return true;
}

std::optional<LogoPiece> LogoFileReader::nextPiece()
{
    if (!m_device) {
        fail(FailureKind::LogoNotOpen);
        return std::nullopt;
    }
    if (m_linesRead >= LogoPieceCount) {
        fail(FailureKind::LogoAllRead);
        return std::nullopt;
    }

    QByteArray usedChars;
    switch (readLine(usedChars)) {
    case LineResult::Line:
        ++m_linesRead;
        return parseLogoLine(usedChars);
    case LineResult::EndOfData:
        fail(FailureKind::LogoTooShort);
        break;
    case LineResult::TooLong:
        fail(FailureKind::LogoLineTooLong);
        m_failure->limit = MaxLineBytes / 1024;
        break;
    case LineResult::ReadError:
        fail(FailureKind::LogoReadFailed, m_device->errorString());
        break;
    }
    return std::nullopt;
}

void LogoFileReader::close()
{
    if (m_file)
        m_file->close();
    else if (m_device && m_closeDeviceOnClose)
        m_device->close();
    m_file.reset();
    m_device = nullptr;
    m_closeDeviceOnClose = false;
}

// Reads byte by byte so that nothing past the end mark of the line is consumed; the device's own
// buffer keeps this cheap. Only the characters that carry pairs are kept, and a line longer
// than any logo line is refused, so an endless line costs neither memory nor time.
LogoFileReader::LineResult LogoFileReader::readLine(QByteArray &usedChars)
{
    usedChars.clear();
    bool anyByte = false;
    int lineBytes = 0;
    char c = 0;
    while (m_device->getChar(&c)) {
        anyByte = true;
        if (++lineBytes > MaxLineBytes)
            return LineResult::TooLong;
        if (c == LineFeed)
            return LineResult::Line;
        if (c == CarriageReturn) {
            char next = 0;
            if (m_device->peek(&next, 1) == 1 && next == LineFeed)
                m_device->skip(1);
            return LineResult::Line;
        }
        if (usedChars.size() < LogoLineUsedChars)
            usedChars.append(c);
    }
    if (m_file && m_file->error() != QFileDevice::NoError)
        return LineResult::ReadError;
    return anyByte ? LineResult::Line : LineResult::EndOfData;
}

// Records why the file cannot serve, at the line that would have been read next; false, for
// open() to return.
bool LogoFileReader::fail(FailureKind kind, const QString &reason)
{
    m_failure = Failure(kind, m_name, reason);
    m_failure->line = m_linesRead + 1;
    return false;
}

} // namespace vardeck
