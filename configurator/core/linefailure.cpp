#include "linefailure.h"

namespace vardeck {

Failure lineLostOn(const PortChoice &port)
{
    // Only the network failure names its port; the local one leaves `subject` empty.
    if (port.isNetwork())
        return {FailureKind::ConnectionDropped, port.displayName()};
    return {FailureKind::SerialLineLost};
}

namespace {

Failure failureOf(FrameOutcome outcome, const PortChoice &port)
{
    switch (outcome) {
    case FrameOutcome::Mismatch:
        return {FailureKind::WrongReply};
    case FrameOutcome::Timeout:
        return {FailureKind::NoReply};
    case FrameOutcome::LinkLost:
        return lineLostOn(port);
    case FrameOutcome::Acknowledged: // no failure; asked only for the others
    case FrameOutcome::Aborted:
        break;
    }
    return {FailureKind::Aborted};
}

} // namespace

Failure frameFailure(const FrameResult &result, const PortChoice &port, int logoFrame)
{
    Failure failure = result.serverText.isEmpty() ? failureOf(result.outcome, port)
                                                  : Failure(FailureKind::ServerNotice,
                                                            port.displayName(), result.serverText);
    failure.frame = logoFrame;
    failure.heard = result.heard;
    return failure;
}

} // namespace vardeck
