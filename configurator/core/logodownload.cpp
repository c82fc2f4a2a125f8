#include "logodownload.h"

#include "inputfields.h"
#include "protocol.h"

namespace vardeck {

using namespace protocol;

namespace {

constexpr int BlockSize = 256;

QString outcomeMessage(FrameOutcome outcome)
{
    // A wrong byte means the terminal is there but refused; silence or a lost line means the
    // link failed.
    return outcome == FrameOutcome::Mismatch ? messages::CommInterrupted : messages::CommFailed;
}

} // namespace

QByteArray logoFrame(int index, const LogoPiece &piece)
{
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

LogoDownloadResult downloadLogo(SerialLink &link, const QString &device, const QString &logoPath,
                                const LogoDownloadHooks &hooks)
{
    LogoDownloadResult result;
    LogoFileReader reader;
    if (!reader.open(logoPath)) {
        result.message = reader.errorText();
        return result;
    }
    result.message = link.open(device);
    if (!result.message.isEmpty())
        return result;

    for (int index = 0; index < LogoPieceCount; ++index) {
        hooks.progress(index);
        const std::optional<LogoPiece> piece = reader.nextPiece();
        if (!piece) {
            result.message = reader.errorText();
            break;
        }
        const std::optional<quint8> address = hooks.address();
        if (!address) {
            result.message = byteRangeMessage(QStringLiteral("机号")) +
                             QStringLiteral("下载在第 %1 帧停止，未完成。").arg(index + 1);
            break;
        }
        const QByteArray frame = logoFrame(index, *piece);
        const FrameResult reply = link.exchange(
            *address, [&frame] { return frame; }, AcknowledgeLength);
        if (reply.outcome != FrameOutcome::Acknowledged) {
            result.message = outcomeMessage(reply.outcome);
            break;
        }
        if (index == LogoPieceCount - 1) {
            result.complete = true;
            result.message = messages::DownloadDone;
        }
    }
    link.close();
    reader.close();
    return result;
}

} // namespace vardeck
