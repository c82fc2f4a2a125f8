#include "terminallink.h"

#include "linefailure.h"
#include "protocol.h"

#include <QCoreApplication>

#include <algorithm>
#include <cctype>

namespace vardeck {

namespace {

using namespace std::chrono_literals;

// After an operation that got no reply, a wrong one or more bytes than it read, the terminal
// may still be answering it (a busy terminal answers late). The next opening of that port waits
// until the line has been quiet this long before anything is sent.
constexpr std::chrono::nanoseconds QuietAfterUnsettled = 500ms;
// A terminal that sends more than the reply length goes on sending for a few byte times after
// the reply was read (about 1 ms a byte at 9600 baud). An opening that follows the last one
// this soon waits until the line has been quiet this long; a person clicking never does.
constexpr std::chrono::nanoseconds QuietAfterRecentClose = 20ms;
// A line that has not gone quiet by then is not waited for any longer.
constexpr std::chrono::nanoseconds SettleLimit = 3s;
// A terminal sends the bytes of one answer back to back, a byte time apart, but a USB adapter
// or a busy machine may hand them over in bursts some milliseconds apart. After a byte that
// cannot belong to the reply, the bytes that follow it within this gap are taken as more of the
// same earlier answer. It must stay well below the shortest time a logo frame takes on the line
// (22 ms), or the true reply after a spare byte would be dropped too.
constexpr std::chrono::nanoseconds QuietAfterStaleByte = 10ms;

// The earliest a reply can begin to arrive after the first byte was handed over: the terminal
// answers only once the whole frame has reached it, and the line carries no more than one
// byte per byte time.
std::chrono::nanoseconds lineTimeOf(qsizetype bytes)
{
    return protocol::ByteTime * bytes;
}

} // namespace

TerminalLink::TerminalLink(QObject *parent)
    : QObject(parent)
{
    // A coarse timer may fire a little early; a pass that then blocks again with nothing left
    // to wake it would hang, so the bounding timer is precise and rounded up.
    passTimer.setSingleShot(true);
    passTimer.setTimerType(Qt::PreciseTimer);
}

TerminalLink::~TerminalLink()
{
    close();
}

void TerminalLink::setSocketFactory(NetworkChannel::SocketFactory factory)
{
    network.setSocketFactory(std::move(factory));
}

std::optional<Failure> TerminalLink::open(const PortChoice &port)
{
    close();
    abortRequested = false;
    openedPort = port;
    channel = port.isNetwork() ? static_cast<LinkChannel *>(&network) : &serial;
    if (std::optional<Failure> failure = channel->open(
            port, [this](std::chrono::nanoseconds left) { return waitForNextEvent(left); }))
        return failure;
    lineClean = true;
    keepReceived = port.isNetwork();
    keptReceived.clear();

    const std::chrono::nanoseconds quiet = requiredQuiet(port);
    if (quiet <= 0ns)
        return std::nullopt;
    const Settling settling = settle(quiet);
    if (settling == Settling::Quiet)
        return std::nullopt;
    lineClean = false;
    close();
    switch (settling) {
    case Settling::StillBusy:
        return Failure(FailureKind::LineNeverQuiet,
                       port.isNetwork() ? port.displayName() : systemLocation(port.device));
    case Settling::LinkLost:
        return lineLostOn(port);
    case Settling::Aborted:
    case Settling::Quiet:
        break;
    }
    return Failure(FailureKind::Cancelled);
}

void TerminalLink::close()
{
    if (channel && channel->isOpen())
        history.remember(openedPort, !lineClean || pullReceived() > 0);
    if (channel)
        channel->close();
}

std::chrono::nanoseconds TerminalLink::requiredQuiet(const PortChoice &port) const
{
    const std::optional<LineRecord> line = history.recall(port);
    if (!line)
        return 0ns;
    if (line->unsettled)
        return QuietAfterUnsettled;
    if (line->sinceClose < QuietAfterRecentClose)
        return QuietAfterRecentClose;
    return 0ns;
}

TerminalLink::Settling TerminalLink::settle(std::chrono::nanoseconds quiet)
{
    QElapsedTimer total;
    QElapsedTimer sinceLastByte;
    total.start();
    sinceLastByte.start();
    QIODevice &device = channel->device();
    for (;;) {
        if (abortRequested)
            return Settling::Aborted;
        if (lost())
            return Settling::LinkLost;
        if (device.bytesAvailable() > 0) {
            device.skip(device.bytesAvailable());
            sinceLastByte.restart();
        }
        const std::chrono::nanoseconds quietSoFar(sinceLastByte.nsecsElapsed());
        if (quietSoFar >= quiet)
            return Settling::Quiet;
        const std::chrono::nanoseconds left =
            SettleLimit - std::chrono::nanoseconds(total.nsecsElapsed());
        if (left <= 0ns)
            return Settling::StillBusy;
        waitForNextEvent(std::min(quiet - quietSoFar, left));
    }
}

// Takes in what the line has received but not yet handed over, without waiting; returns how
// many bytes are there to read.
qint64 TerminalLink::pullReceived()
{
    channel->pullReceived();
    return channel->device().bytesAvailable();
}

FrameResult TerminalLink::exchange(quint8 address, const std::function<QByteArray()> &buildFrame,
                                   int replyLength)
{
    FrameResult result;
    if (!isOpen()) {
        result.outcome = FrameOutcome::LinkLost;
        // A server that closed the connection at once may have said why.
        if (keepReceived && lost()) {
            dropReceived(channel->device().bytesAvailable());
            takeChannelLastWords();
            result.serverText = serverTextIn(keptReceived);
        }
        keepReceived = false;
        return result;
    }
    QIODevice &device = channel->device();
    if (const qint64 leftOver = pullReceived(); leftOver > 0) {
        dropReceived(leftOver);
        lineClean = false;
    }
    QElapsedTimer sinceSend;
    sinceSend.start();
    // Two writes, in order, each handed over at once: the frame follows the address byte
    // without a gap on the line.
    bool sent = channel->writeAll(QByteArray(1, char(address)));
    qsizetype bytesSent = 1;
    if (sent) {
        const QByteArray frame = buildFrame();
        sent = channel->writeAll(frame);
        bytesSent += frame.size();
    }
    if (!sent) {
        result.outcome = FrameOutcome::LinkLost;
    } else {
        const bool ready = waitForReply(replyLength, sinceSend, lineTimeOf(bytesSent));
        if (abortRequested)
            result.outcome = FrameOutcome::Aborted;
        else if (lost())
            result.outcome = FrameOutcome::LinkLost;
        else
            result =
                judgeReply(address, ready ? device.read(replyLength) : QByteArray(), replyLength);
    }
    lineClean = lineClean && result.outcome == FrameOutcome::Acknowledged;
    if (keepReceived && result.outcome != FrameOutcome::Acknowledged) {
        keptReceived += result.reply;
        dropReceived(pullReceived());
        takeChannelLastWords();
        result.serverText = serverTextIn(keptReceived);
    }
    keepReceived = false;
    return result;
}

void TerminalLink::dropReceived(qint64 count)
{
    QIODevice &device = channel->device();
    if (!device.isOpen())
        return;
    if (!keepReceived) {
        device.skip(count);
        return;
    }
    keepBytes(device.read(count));
}

void TerminalLink::takeChannelLastWords()
{
    keepBytes(channel->takeLastWords());
}

void TerminalLink::keepBytes(const QByteArray &bytes)
{
    const qsizetype room = std::max<qsizetype>(0, ServerTextLimit - keptReceived.size());
    keptReceived += bytes.first(std::min(room, bytes.size()));
}

bool TerminalLink::waitForReply(int count, const QElapsedTimer &sinceSend,
                                std::chrono::nanoseconds staleUntil)
{
    const std::chrono::nanoseconds limit = replyTimeLimit;
    QIODevice &device = channel->device();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Every byte counted here was taken in before the clock is read: one that is there
        // while the frame cannot have reached the terminal yet, or right after such a byte,
        // was sent for something earlier and is never the reply.
        const std::chrono::nanoseconds sinceFirstByte(sinceSend.nsecsElapsed());
        if (sinceFirstByte < staleUntil && device.bytesAvailable() > 0) {
            dropReceived(device.bytesAvailable());
            lineClean = false;
            staleUntil = std::max(staleUntil, sinceFirstByte + QuietAfterStaleByte);
        }
        const bool guarded = sinceFirstByte < staleUntil;
        const qint64 received = guarded ? 0 : device.bytesAvailable();
        const std::chrono::nanoseconds elapsed(clock.nsecsElapsed());
        if (received >= count || elapsed > limit || lost() || abortRequested)
            break;
        waitForNextEvent(guarded ? std::min(limit - elapsed, staleUntil - sinceFirstByte)
                                 : limit - elapsed);
    }
    // The clock after the loop decides: a reply completed after the limit is a timeout.
    return std::chrono::nanoseconds(clock.nsecsElapsed()) <= limit &&
           device.bytesAvailable() >= count;
}

bool TerminalLink::waitForNextEvent(std::chrono::nanoseconds remaining)
{
    // Blocks until something happens (arriving bytes wake it at once) or the time has passed.
    passTimer.start(int(remaining.count() / 1'000'000) + 1);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    passTimer.stop();
    return !abortRequested;
}

} // namespace vardeck
