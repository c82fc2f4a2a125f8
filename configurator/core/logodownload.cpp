/*
 * Sends a logo file to the terminal as a series of small frames and logs how far it got.
 * downloadLogo() opens the reader, then the link, and for each piece consults the hooks, reads one
 * line, builds a frame with logoFrame() and waits for its acknowledgement. The first failure ends
 * the loop, and closing and logging then follow in one place.
 */
#include "logodownload.h"

#include "inputfields.h"
#include "linefailure.h"
#include "operationlog.h"
#include "protocol.h"
#include "statusmessages.h"

#include <QCryptographicHash>
#include <QFile>

namespace vardeck {

using namespace protocol;

namespace {

constexpr int BlockSize = 256;

// The log names a logo by its file's digest; empty when the file cannot be read again.
QString logoFileDigest(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QStringLiteral("sha256:") + QString::fromLatin1(hash.result().toHex());
}

} // namespace

QByteArray logoFrame(int index, const LogoPiece &piece)
{
    // The piece's byte offset in the image goes out high byte first: index 17 gives 272, sent as 1
    // and 16.
    const int position = index * LogoPieceSize;
    QByteArray frame;
    frame.reserve(LogoFrameLength);
    frame.append(char(HeadLogoFrame));
    frame.append(char(CommandLogoPiece));
    frame.append(char(position / BlockSize));
    frame.append(char(position % BlockSize));
    frame.append(reinterpret_cast<const char *>(piece.data()), LogoPieceSize);
    return frame;
}

LogoDownloadResult downloadLogo(TerminalLink &link, const PortChoice &port, const QString &logoPath,
                                const LogoDownloadHooks &hooks)
{
    const OperationClock started;
    LogoDownloadResult result;
    LogoFileReader reader;
    if (!reader.open(logoPath)) {
        result.outcome.failure = reader.failure();
        return result;
    }
    // Hashed before the port opens, so reading the whole file does not delay frames; an empty
    // digest does not stop the download.
    const QString digest = logoFileDigest(logoPath);
    result.outcome.failure = link.open(port);
    if (result.outcome.failure) {
        result.lineFailed = true;
        return result;
    }

    int &framesSent = result.framesSent;
    int framesAcknowledged = 0;
    quint8 lastAddress = 0;
    for (int index = 0; index < LogoPieceCount; ++index) {
        // The frame on the line has had its answer; the next one is not begun.
        if (index > 0 && hooks.stopRequested && hooks.stopRequested()) {
            result.outcome.failure = Failure(FailureKind::Interrupted);
            result.outcome.failure->frame = index + 1;
            break;
        }
        // `progress` and `address` are called unchecked and must be set; only stopRequested may be
        // empty.
        hooks.progress(index);
        const std::optional<LogoPiece> piece = reader.nextPiece();
        if (!piece) {
            result.outcome.failure = reader.failure();
            break;
        }
        const std::optional<quint8> address = hooks.address();
        if (!address) {
            result.outcome.failure = Failure(FailureKind::AddressNotAByte);
            result.outcome.failure->frame = index + 1;
            break;
        }
        const QByteArray frame = logoFrame(index, *piece);
        // Set before the exchange, so that once a frame is counted as sent the log has its
        // address.
        lastAddress = *address;
        const FrameResult reply = link.exchange(
            *address,
            [&frame, &framesSent] {
                // Counted when exchange() asks for the bytes, not when it is called.
                ++framesSent;
                return frame;
            },
            AcknowledgeLength);
        if (reply.outcome != FrameOutcome::Acknowledged) {
            // A wrong byte means the terminal is there but refused; silence or a lost line means
            // the link failed.
            result.outcome.failure = frameFailure(reply, port, index + 1);
            // A silent terminal is a failure too, but leaves lineFailed false.
            result.lineFailed = reply.outcome == FrameOutcome::LinkLost;
            break;
        }
        ++framesAcknowledged;
    }
    link.close();
    reader.close();
    // With no frame sent, nothing is logged. Silence at frame 5 logs 4 acknowledged, with
    // `answered` false.
    if (framesSent > 0) {
        OperationRecord record = started.record(Operation::Logo, port, lastAddress);
        record.sent = digest;
        record.framesAcknowledged = framesAcknowledged;
        record.outcome = messages::logText(result.outcome);
        record.answered = result.complete();
        logOperation(record);
    }
    return result;
}

} // namespace vardeck
