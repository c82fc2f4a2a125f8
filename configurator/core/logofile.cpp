#include "logofile.h"

#include "statusmessages.h"

#include <QCoreApplication>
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
// Empty when it is a regular file (after following symbolic links).
QString specialFileKind(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return {};
    if (S_ISFIFO(status.st_mode))
        return QCoreApplication::translate("StatusMessages", "命名管道");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QCoreApplication::translate("StatusMessages", "设备");
    return QCoreApplication::translate("StatusMessages", "特殊文件");
#else
    return QFileInfo(path).isFile() ? QString()
                                    : QCoreApplication::translate("StatusMessages", "特殊文件");
#endif
}

// Opens a regular file for reading without ever blocking in open: the path may have been
// replaced by a named pipe since it was looked at. `name` is the path as messages show it.
std::optional<StatusMessage> openRegularFile(QFile &file, const QString &path, const QString &name)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES
                   ? messages::logoNotReadable(name)
                   : messages::logoOpenFailed(name, QString::fromLocal8Bit(std::strerror(errno)));
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return messages::logoNotRegularFile(
            name, QCoreApplication::translate("StatusMessages", "特殊文件"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return messages::logoOpenFailed(name, file.errorString());
    }
    return std::nullopt;
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo(path).isReadable() ? messages::logoOpenFailed(name, file.errorString())
                                            : messages::logoNotReadable(name);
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
    m_error = {};
    m_name = QDir::toNativeSeparators(path);
    if (path.isEmpty()) {
        m_error = messages::logoNotChosen();
        return false;
    }

    const QFileInfo info(path);
    if (!info.exists()) {
        m_error = messages::logoMissing(m_name);
        return false;
    }
    if (info.isDir()) {
        m_error = messages::logoIsFolder(m_name);
        return false;
    }
    if (const QString kind = specialFileKind(path); !kind.isEmpty()) {
        m_error = messages::logoNotRegularFile(m_name, kind);
        return false;
    }

    auto file = std::make_unique<QFile>();
    if (const std::optional<StatusMessage> failure = openRegularFile(*file, path, m_name)) {
        m_error = *failure;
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
    m_error = {};
    m_name = name;
    if (!device->isOpen()) {
        if (!device->open(QIODevice::ReadOnly)) {
            m_error = messages::logoOpenFailed(m_name, device->errorString());
            return false;
        }
        m_closeDeviceOnClose = true;
    } else if (!device->isReadable()) {
        m_error = messages::logoNotReadable(m_name);
        return false;
    }
    m_device = device;
    return true;
}

std::optional<LogoPiece> LogoFileReader::nextPiece()
{
    if (!m_device) {
        m_error = QStringLiteral("%1未打开。").arg(fileLabel());
        return std::nullopt;
    }
    if (m_linesRead >= LogoPieceCount) {
        m_error = QStringLiteral("%1的%2行已全部读取，其后的行不再读取。")
                      .arg(fileLabel(), QString::number(LogoPieceCount));
        return std::nullopt;
    }

    QByteArray usedChars;
    switch (readLine(usedChars)) {
    case LineResult::Line:
        ++m_linesRead;
        return parseLogoLine(usedChars);
    case LineResult::EndOfData:
        m_error = messages::logoTooShort(m_name, m_linesRead);
        return std::nullopt;
    case LineResult::TooLong:
        m_error = messages::logoLineTooLong(m_name, m_linesRead + 1, MaxLineBytes / 1024);
        return std::nullopt;
    case LineResult::ReadError:
        m_error = messages::logoReadFailed(m_name, m_linesRead + 1, m_device->errorString());
        return std::nullopt;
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

QString LogoFileReader::fileLabel() const
{
    if (m_name.isEmpty())
        return QStringLiteral("LOGO文件");
    return QStringLiteral("LOGO文件“%1”").arg(m_name);
}

} // namespace vardeck
