#include "terminallink.h"

#include "linefailure.h"
#include "protocol.h"
#include "replywatch.h"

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
// A busy terminal may answer this long after the frame; the quiet wait after an unanswered
// frame lasts until it is that old, and the line has been quiet a moment after.
constexpr std::chrono::nanoseconds LateReplyLimit = 2s;
constexpr std::chrono::nanoseconds QuietAfterLateLimit = 100ms;
// A line that has not gone quiet by then (after the late reply limit) is not waited for any
// longer.
constexpr std::chrono::nanoseconds SettleLimit = 3s;
// On a line that answers at once, nothing holds back what a terminal sends beyond its reply:
// the bytes that come this soon after the reply are read too, so that they mark the line
// unsettled instead of passing for the next frame's reply.
constexpr std::chrono::nanoseconds SpareBytesWindow = 5ms;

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

    traits = {};
    replyCutOff = false;
    lastUnanswered.reset();
    const SettleNeed need = settleNeed(port);
    if (need.quiet <= 0ns)
        return std::nullopt;
    if (need.unsettled && settleNotice)
        settleNotice();
    const Settling settling = settle(need);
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
    if (channel && channel->isOpen()) {
        std::optional<std::chrono::milliseconds> unanswered;
        if (lastUnanswered)
            unanswered = std::chrono::duration_cast<std::chrono::milliseconds>(
                lastUnanswered->time_since_epoch());
        history.remember(openedPort, !lineClean || pullReceived() > 0, unanswered);
    }
    if (channel)
        channel->close();
}

TerminalLink::SettleNeed TerminalLink::settleNeed(const PortChoice &port) const
{
    const std::optional<LineRecord> line = history.recall(port);
    if (!line)
        return {};
    if (line->unsettled) {
        // A terminal may answer a frame up to LateReplyLimit after it; until then, and for a
        // moment after, the line must stay quiet before the next frame goes out.
        const std::chrono::nanoseconds late =
            line->sinceUnanswered ? LateReplyLimit - *line->sinceUnanswered : 0ns;
        return {QuietAfterUnsettled, late > 0ns ? late + QuietAfterLateLimit : 0ns, true};
    }
    if (line->sinceClose < QuietAfterRecentClose)
        return {QuietAfterRecentClose, 0ns, false};
    return {};
}

TerminalLink::Settling TerminalLink::settle(const SettleNeed &need)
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
        const std::chrono::nanoseconds waited(total.nsecsElapsed());
        if (quietSoFar >= need.quiet && waited >= need.notBefore)
            return Settling::Quiet;
        const std::chrono::nanoseconds left = need.notBefore + SettleLimit - waited;
        if (left <= 0ns)
            return Settling::StillBusy;
        waitForNextEvent(
            std::min(std::max(need.quiet - quietSoFar, need.notBefore - waited), left));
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
    if (replyCutOff) {
        // The rest of a reply cut off by the time limit may come now, in one go or in pieces
        // as far apart as the bytes of one answer can be: taken in after the next frame, it
        // would pass for that frame's reply, and on a bus it would meet the frame on the wire.
        // The frame waits until the line has been quiet that long.
        replyCutOff = false;
        const std::chrono::nanoseconds gap = openedPort.isNetwork() ? NetworkEchoGap : LocalEchoGap;
        switch (settle({gap, 0ns, true})) {
        case Settling::Quiet:
            break;
        case Settling::StillBusy:
            result.outcome = FrameOutcome::Timeout;
            result.heard = LineHeard::LeftOver;
            return result;
        case Settling::LinkLost:
            result.outcome = FrameOutcome::LinkLost;
            return result;
        case Settling::Aborted:
            result.outcome = FrameOutcome::Aborted;
            return result;
        }
    }
    bool leftOverDropped = false;
    if (const qint64 leftOver = pullReceived(); leftOver > 0) {
        dropReceived(leftOver);
        lineClean = false;
        leftOverDropped = true;
    }
    QElapsedTimer sinceSend;
    sinceSend.start();
    const std::chrono::steady_clock::time_point sentAt = std::chrono::steady_clock::now();
    // Two writes, in order, each handed over at once: the frame follows the address byte
    // without a gap on the line.
    QByteArray sent(1, char(address));
    bool written = channel->writeAll(sent);
    if (written) {
        const QByteArray frame = buildFrame();
        written = channel->writeAll(frame);
        sent += frame;
    }
    if (!written) {
        result.outcome = FrameOutcome::LinkLost;
    } else {
        ReplyWatch watch(sent, replyLength, lineTimeOf(sent.size()),
                         openedPort.isNetwork() ? NetworkEchoGap : LocalEchoGap, traits);
        const bool ready = waitForReply(watch, sinceSend);
        if (abortRequested)
            result.outcome = FrameOutcome::Aborted;
        else if (lost())
            result.outcome = FrameOutcome::LinkLost;
        else
            result = judgeReply(address, ready ? watch.replyBytes() : QByteArray(), replyLength);
        if (result.outcome == FrameOutcome::Timeout) {
            result.heard = watch.heard();
            replyCutOff = result.heard == LineHeard::PartReply;
            if (result.heard == LineHeard::Nothing && leftOverDropped)
                result.heard = LineHeard::LeftOver;
        }
        if (result.outcome != FrameOutcome::Acknowledged)
            lastUnanswered = sentAt + lineTimeOf(sent.size());
    }
    lineClean = lineClean && result.outcome == FrameOutcome::Acknowledged;
    if (keepReceived && result.outcome != FrameOutcome::Acknowledged) {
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

bool TerminalLink::waitForReply(ReplyWatch &watch, const QElapsedTimer &sinceSend)
{
    const std::chrono::nanoseconds limit = replyTimeLimit;
    QIODevice &device = channel->device();
    QElapsedTimer clock;
    clock.start();
    std::optional<std::chrono::nanoseconds> spareUntil;
    for (;;) {
        // Every byte read here was taken in before the clock is read: its time is no earlier
        // than when it arrived.
        const std::chrono::nanoseconds now(sinceSend.nsecsElapsed());
        // Byte by byte, so that what follows a complete reply on a paced line stays unread: the
        // close finds it there and leaves the line marked unsettled.
        while (device.bytesAvailable() > 0 && (!watch.complete() || spareUntil)) {
            const QByteArray byte = device.read(1);
            if (keepReceived)
                keepBytes(byte);
            watch.take(byte, now);
        }
        watch.advance(now);
        const std::chrono::nanoseconds elapsed(clock.nsecsElapsed());
        if (watch.complete() && !spareUntil) {
            if (traits.pace != LineTraits::Pace::Fast || elapsed > limit)
                break;
            spareUntil = now + SpareBytesWindow;
        }
        if (spareUntil && now >= *spareUntil)
            break;
        if ((!spareUntil && elapsed > limit) || lost() || abortRequested)
            break;
        std::chrono::nanoseconds wait = spareUntil ? *spareUntil - now : limit - elapsed;
        wait = std::min(wait, watch.nextJudgement() - now);
        waitForNextEvent(std::max(wait, std::chrono::nanoseconds(0)));
    }
    if (watch.sawSpare())
        lineClean = false;
    // The clock after the loop decides: a reply completed after the limit is a timeout.
    return watch.complete() &&
           (spareUntil || std::chrono::nanoseconds(clock.nsecsElapsed()) <= limit);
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
