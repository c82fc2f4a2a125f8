#pragma once

#include "failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vardeck {

// How one frame's exchange ended.
enum class FrameOutcome {
    Acknowledged, // the first reply byte echoed the address byte
    Mismatch,     // it did not
    Timeout,      // the reply length was not reached within the limit
    LinkLost,     // the device went away (an adapter pulled out, the line hung up)
    Aborted,      // abort() was called, e.g. because the window is closing
};

struct FrameResult
{
    FrameOutcome outcome = FrameOutcome::Timeout;
    QByteArray reply; // the reply bytes read; empty unless the wait reached the reply length
    // A line of text the device server sent instead of a reply (such as its notice that it
    // could not open its serial device); empty when none came.
    QString serverText;
    LineHeard heard = LineHeard::Nothing;

    friend bool operator==(const FrameResult &, const FrameResult &) = default;
};

// Judges the bytes that arrived for a frame sent under `address` within its reply wait: fewer
// than `replyLength` is a timeout; otherwise the first `replyLength` bytes are the reply, and
// its first byte must be the address byte. Bytes beyond the reply length are not looked at. A
// reply length below 1 counts as 1: every reply carries at least the acknowledgement.
[[nodiscard]] FrameResult judgeReply(quint8 address, QByteArrayView received, int replyLength);

// A device server that cannot serve its line says so in a line of text, where a terminal sends an
// address byte or two: printable ASCII with blanks and words of letters, nothing else. Returns
// that line, or an empty text when the bytes are no such notice.
[[nodiscard]] QString serverTextIn(QByteArrayView bytes);

} // namespace vardeck
