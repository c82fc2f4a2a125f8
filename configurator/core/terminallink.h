#pragma once

#include "linehistory.h"
#include "networkchannel.h"
#include "portname.h"
#include "protocol.h"
#include "replycheck.h"
#include "replywatch.h"
#include "serialchannel.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace vardeck {

// The line to one terminal, opened for one operation at a time: a local serial port or a
// serial device server on the network. Frames, reply wait and reply check are the same for
// both; only the channel underneath differs.
class TerminalLink : public QObject
{
    Q_OBJECT

public:
    explicit TerminalLink(QObject *parent = nullptr);
    ~TerminalLink() override;

    // Closes the line if open, then opens `port` with nothing received. If the last operation
    // on that port, in any program of any user, did not end cleanly (no reply, a wrong one,
    // bytes left over) a few seconds ago or less, or ended only a moment ago, a reply to an
    // earlier frame may still be on its way: the line is first drained until it has been quiet
    // for a while and, after an unanswered frame, until that frame is two seconds old, within a
    // bound. On failure the line stays closed and the failure says why; on success it is
    // nullopt.
    [[nodiscard]] std::optional<Failure> open(const PortChoice &port);
    void close();
    bool isOpen() const { return channel && channel->isOpen(); }

    // One exchange: the address byte, then the frame that `buildFrame` returns (built only
    // after the address byte went out), then the wait for `replyLength` bytes. A byte sent for
    // an earlier frame is never the reply to this one: whatever is left on the receive side is
    // dropped before the address byte goes out. The line's echo of the frame is dropped too. On
    // a line whose replies keep to the pace of 9600 baud, whatever arrives before the frame can
    // have reached the terminal is dropped, with the bytes that follow it without a pause; on a
    // line that answers at once, the bytes that follow the reply closely are read with it.
    [[nodiscard]] FrameResult
    exchange(quint8 address, const std::function<QByteArray()> &buildFrame, int replyLength);

    // How long a reply may take; the windows always wait protocol::ReplyTimeLimit, a quick
    // inventory of a bus may wait less.
    void setReplyTimeLimit(std::chrono::nanoseconds limit) { replyTimeLimit = limit; }

    // Ends the running wait at its next pass.
    void abort() { abortRequested = true; }

    // The port of the last open(): failures of a lost line name it.
    [[nodiscard]] const PortChoice &port() const { return openedPort; }

    void setSocketFactory(NetworkChannel::SocketFactory factory);

    // Called when an opening is about to wait for its line to settle after an earlier operation
    // left it unsettled, so that a program can say why it waits.
    void setSettleNotice(std::function<void()> notice) { settleNotice = std::move(notice); }

private:
    enum class Settling { Quiet, StillBusy, LinkLost, Aborted };
    struct SettleNeed
    {
        std::chrono::nanoseconds quiet{0};     // since the last byte
        std::chrono::nanoseconds notBefore{0}; // since the wait began
        bool unsettled = false;                // not only a close a moment ago
    };

    SettleNeed settleNeed(const PortChoice &port) const;
    Settling settle(const SettleNeed &need);
    qint64 pullReceived();
    // Reads what arrives for the frame into `watch` until its reply is complete (and, on a line
    // that answers at once, a moment longer), the reply limit passed or the line went away;
    // true when the reply is complete in time.
    bool waitForReply(ReplyWatch &watch, const QElapsedTimer &sinceSend);
    // Drops `count` received bytes; on the first exchange over the network they are kept, as
    // they may be the device server's own notice.
    void dropReceived(qint64 count);
    // Takes in what the line could no longer keep readable when it went away.
    void takeChannelLastWords();
    void keepBytes(const QByteArray &bytes);
    bool waitForNextEvent(std::chrono::nanoseconds remaining);
    bool lost() const { return channel && channel->isLost(); }

    SerialChannel serial;
    NetworkChannel network;
    LinkChannel *channel = nullptr; // the one in use since the last open()
    QTimer passTimer;               // bounds one blocking pass of a wait
    PortChoice openedPort;
    LineHistory history;   // shared with the other programs of this system through files
    bool lineClean = true; // every exchange of this opening was acknowledged
    LineTraits traits;     // what this opening has shown of the line
    // The last exchange ran out of time while a reply was coming in: the rest of it may still
    // be on its way.
    bool replyCutOff = false;
    // When the last frame that was not acknowledged had reached the terminal.
    std::optional<std::chrono::steady_clock::time_point> lastUnanswered;
    std::function<void()> settleNotice;
    bool keepReceived = false; // the first exchange over the network: what arrives is kept
    QByteArray keptReceived;
    bool abortRequested = false;
    std::chrono::nanoseconds replyTimeLimit = protocol::ReplyTimeLimit;
};

} // namespace vardeck
