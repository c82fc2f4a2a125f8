#include "replywatch.h"

#include <algorithm>

namespace vardeck {

namespace {

using namespace std::chrono_literals;

// A terminal sends the bytes of one answer back to back, a byte time apart, but a USB adapter
// or a busy machine may hand them over in bursts some milliseconds apart. After a byte that
// cannot belong to the reply, the bytes that follow it within this gap are taken as more of the
// same earlier answer. It must stay well below the shortest time a logo frame takes on the line
// (22 ms), or the true reply after a spare byte would be dropped too. The same gap after the
// frame's line time tells a line that answers at once from bytes sent for something earlier.
constexpr std::chrono::nanoseconds QuietAfterStaleByte = 10ms;
// A paced line's terminal answers as soon as the frame is in: its reply comes right after the
// frame's line time, or after the echo, at the latest on a USB adapter's next 16 ms beat. A reply
// that comes later than that says nothing of the line's pace (a terminal that takes its time, or
// a machine too busy to look, as a program's first frame is under emulation or on a loaded
// machine), so it leaves the pace for a later frame to show: judged paced, a line that answers
// at once would have its next answers dropped as too soon.
constexpr std::chrono::nanoseconds PromptReplyWindow = 20ms;

} // namespace

ReplyWatch::ReplyWatch(QByteArray sent, int replyLength, Nanoseconds lineTime, Nanoseconds echoGap,
                       LineTraits &traits)
    : sent(std::move(sent))
    , replyLength(std::max(replyLength, 1))
    , guardEnd(lineTime)
    , echoGap(echoGap)
    , traits(traits)
{}

void ReplyWatch::take(QByteArrayView bytes, Nanoseconds at)
{
    for (const char byte : bytes)
        takeByte(quint8(byte), at);
}

void ReplyWatch::takeByte(quint8 byte, Nanoseconds at)
{
    // Only one echo an exchange, and it comes before anything is taken as the reply.
    const bool echoPossible =
        !echoDone && traits.echo != LineTraits::Echo::None && reply.isEmpty() && early.isEmpty();
    if (!echoPossible) {
        takeData(byte, at);
        return;
    }
    if (quint8(sent[echoMatched]) == byte) {
        if (echoMatched == 0)
            echoFirstAt = at;
        echoLastAt = at;
        if (++echoMatched == sent.size()) {
            echoMatched = 0;
            echoDone = echoSeen = true;
            traits.echo = LineTraits::Echo::Echoes;
        }
        return;
    }
    if (echoMatched == 0) {
        takeData(byte, at);
        return;
    }
    // A start of the echo broken by another byte was none: its bytes are the line's own, and
    // this one may begin the echo yet.
    releaseHeldEcho();
    takeByte(byte, at);
}

void ReplyWatch::releaseHeldEcho()
{
    const QByteArray held = sent.first(echoMatched);
    echoMatched = 0;
    for (const char byte : held)
        takeData(quint8(byte), echoFirstAt);
}

void ReplyWatch::takeData(quint8 byte, Nanoseconds at)
{
    if (at >= guardEnd && !early.isEmpty()) {
        // More came after the line time: what came before it was sent for something earlier.
        dropStale(lastEarlyAt);
        early.clear();
        traits.pace = LineTraits::Pace::Paced;
    }
    if (at < guardEnd) {
        switch (traits.pace) {
        case LineTraits::Pace::Paced:
            dropStale(at);
            return;
        case LineTraits::Pace::Unknown:
            early.append(char(byte));
            lastEarlyAt = at;
            return;
        case LineTraits::Pace::Fast:
            break;
        }
    } else if (traits.pace == LineTraits::Pace::Unknown) {
        const Nanoseconds answerable = std::max(guardEnd, echoSeen ? echoLastAt : Nanoseconds{0});
        if (at < answerable + PromptReplyWindow)
            traits.pace = LineTraits::Pace::Paced;
    }
    if (!echoSeen && traits.echo == LineTraits::Echo::Unknown)
        traits.echo = LineTraits::Echo::None; // a reply came with no echo before it
    echoDone = true;
    reply.append(char(byte));
}

void ReplyWatch::dropStale(Nanoseconds at)
{
    spare = tooSoon = true;
    guardEnd = std::max(guardEnd, at + QuietAfterStaleByte);
}

void ReplyWatch::advance(Nanoseconds now)
{
    if (echoMatched > 0 && traits.echo == LineTraits::Echo::Unknown &&
        now >= echoLastAt + echoGap) {
        traits.echo = LineTraits::Echo::None;
        echoDone = true;
        releaseHeldEcho();
    }
    if (!early.isEmpty() && now >= std::max(guardEnd, lastEarlyAt) + QuietAfterStaleByte) {
        // Nothing followed: the line answered sooner than a 9600-baud line could have.
        traits.pace = LineTraits::Pace::Fast;
        if (!echoSeen && traits.echo == LineTraits::Echo::Unknown)
            traits.echo = LineTraits::Echo::None;
        echoDone = true;
        reply += early;
        early.clear();
    }
}

ReplyWatch::Nanoseconds ReplyWatch::nextJudgement() const
{
    Nanoseconds next = Nanoseconds::max();
    if (echoMatched > 0 && traits.echo == LineTraits::Echo::Unknown)
        next = echoLastAt + echoGap;
    if (!early.isEmpty())
        next = std::min(next, std::max(guardEnd, lastEarlyAt) + QuietAfterStaleByte);
    return next;
}

LineHeard ReplyWatch::heard() const
{
    if (!reply.isEmpty() || !early.isEmpty())
        return LineHeard::PartReply;
    if (tooSoon)
        return LineHeard::TooSoon;
    if (echoSeen || echoMatched > 0)
        return LineHeard::Echo;
    return LineHeard::Nothing;
}

} // namespace vardeck
