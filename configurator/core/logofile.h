#pragma once

#include "failure.h"
#include "protocol.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QFile;
class QIODevice;

namespace vardeck {

using protocol::LogoImageSize;
using protocol::LogoPieceCount;
using protocol::LogoPieceSize;
// Two hexadecimal digits per byte; the rest of a line is ignored.
constexpr int LogoLineUsedChars = 2 * LogoPieceSize;

using LogoPiece = std::array<quint8, LogoPieceSize>;

// The 16 bytes of one line of a logo text file. Every line gives 16 bytes: blanks, tabs and line
// feeds inside a pair are dropped, then the pair's leading hexadecimal digits are its value (none
// gives 0), and characters missing from a short line count as absent.
LogoPiece parseLogoLine(QByteArrayView line);

// The file "bmp.txt" in the given folder, written with the platform's separators.
QString defaultLogoPath(const QString &programFolder);

// Reads a logo text file one line per call while a download runs; the file is never loaded whole.
// A line ends at LF, CR LF or a lone CR; the last line needs no end mark. Lines after the 32nd are
// never read. Only a regular file is opened (a pipe or a device could block or never end), and a
// line beyond 64 KB is an error.
class LogoFileReader
{
public:
    LogoFileReader();
    ~LogoFileReader();
    LogoFileReader(const LogoFileReader &) = delete;
    LogoFileReader &operator=(const LogoFileReader &) = delete;

    [[nodiscard]] bool open(const QString &path);
    // Reads from a device the caller owns. If it is not open yet the reader opens it for reading,
    // and close() closes it again. The name is what messages call the file.
    [[nodiscard]] bool open(QIODevice *device, const QString &name);

    // The next line's 16 bytes, or nullopt when there is no further line (failure() says which
    // line is missing).
    std::optional<LogoPiece> nextPiece();

    int linesRead() const { return m_linesRead; }
    // Why the last open or read failed; nullopt when it did not.
    [[nodiscard]] const std::optional<Failure> &failure() const { return m_failure; }
    void close();

private:
    enum class LineResult { Line, EndOfData, TooLong, ReadError };
    LineResult readLine(QByteArray &usedChars);
    bool fail(FailureKind kind, const QString &reason = {});

    std::unique_ptr<QFile> m_file;
    QIODevice *m_device = nullptr;
    bool m_closeDeviceOnClose = false;
    QString m_name;
    int m_linesRead = 0;
    std::optional<Failure> m_failure;
};

} // namespace vardeck
