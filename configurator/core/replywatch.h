#pragma once

#include "replycheck.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <chrono>

namespace vardeck {

// What one opening of a line has shown of it so far. Lines differ: a two-wire RS-485 adapter
// gives every frame back before the terminal answers; a UART at 9600 baud paces every byte, so
// no reply can begin before the frame could have left; a pseudo-terminal, a terminal on a USB
// virtual port or a device server in front of one may answer at once.
struct LineTraits
{
    enum class Echo { Unknown, Echoes, None };
    enum class Pace { Unknown, Paced, Fast };
    Echo echo = Echo::Unknown;
    Pace pace = Pace::Unknown;
};

// A start of the echo followed by this long a silence was no echo, on a line not yet known to
// echo. A USB adapter hands bytes over on its latency timer's beat, commonly 16 ms, so the bytes
// of one echo can be that far apart on a local port; over the network, a device server's small
// packets may wait for the acknowledgement of the one before (up to 200 ms on some systems,
// though the network channel asks for every arrival to be acknowledged at once).
constexpr std::chrono::nanoseconds LocalEchoGap = std::chrono::milliseconds(25);
constexpr std::chrono::nanoseconds NetworkEchoGap = std::chrono::milliseconds(250);

// Sorts the bytes that arrive for one frame into its echo, bytes that cannot be its reply, and
// the reply, by their order and their time; it does no I/O. Times count from the moment the
// first byte of the exchange was handed over; the caller passes them in order.
class ReplyWatch
{
public:
    using Nanoseconds = std::chrono::nanoseconds;

    // `sent`: the address byte and the frame, as the line would give them back. `lineTime`: how
    // long the line takes to carry them at 9600 baud. `echoGap`: see LocalEchoGap. What is learnt
    // goes into `traits`.
    ReplyWatch(QByteArray sent, int replyLength, Nanoseconds lineTime, Nanoseconds echoGap,
               LineTraits &traits);

    void take(QByteArrayView bytes, Nanoseconds at);
    // Lets the time pass: an echo that stopped short, or bytes that came too soon, are judged
    // once the line has been quiet long enough to tell.
    void advance(Nanoseconds now);
    // The time at which advance() may judge something; Nanoseconds::max() when only further
    // bytes can change anything.
    [[nodiscard]] Nanoseconds nextJudgement() const;

    [[nodiscard]] bool complete() const { return reply.size() >= replyLength; }
    // The reply bytes taken, the first replyLength of them when complete.
    [[nodiscard]] QByteArray replyBytes() const
    {
        return reply.first(std::min(reply.size(), qsizetype(replyLength)));
    }
    // Bytes came that were neither the echo nor the reply: the line is not settled.
    [[nodiscard]] bool sawSpare() const { return spare || reply.size() > replyLength; }
    // What came besides the reply, for a reply that did not come whole.
    [[nodiscard]] LineHeard heard() const;

private:
    void takeByte(quint8 byte, Nanoseconds at);
    void takeData(quint8 byte, Nanoseconds at);
    void dropStale(Nanoseconds at);
    void releaseHeldEcho();

    QByteArray sent;
    int replyLength;
    Nanoseconds guardEnd; // bytes before it came sooner than the line could carry the frame
    Nanoseconds echoGap;
    LineTraits &traits;

    qsizetype echoMatched = 0; // bytes held as the start of the echo
    Nanoseconds echoFirstAt{0};
    Nanoseconds echoLastAt{0};
    bool echoDone = false; // the whole echo came, or bytes that belong to no echo did

    QByteArray early; // bytes that came too soon on a line whose pace is not known yet
    Nanoseconds lastEarlyAt{0};
    QByteArray reply;
    bool spare = false;
    bool echoSeen = false;
    bool tooSoon = false;
};

} // namespace vardeck
