#include "commandexchange.h"

#include "statusmessages.h"

namespace vardeck {

StatusMessage failureMessage(const Command &command, FrameOutcome outcome, const PortChoice &port)
{
    switch (outcome) {
    case FrameOutcome::Acknowledged:
        return command.acknowledgedMessage;
    case FrameOutcome::Mismatch:
        return command.mismatchMessage;
    case FrameOutcome::Timeout:
        return command.timeoutMessage;
    case FrameOutcome::LinkLost:
        return port.isNetwork() ? messages::connectionDropped(port.displayName())
                                : messages::linkLost();
    case FrameOutcome::Aborted:
        break;
    }
    return messages::CommFailed;
}

CommandResult runCommand(TerminalLink &link, const PortChoice &port, const Command &command)
{
    CommandResult result;
    const StatusMessage openFailure = link.open(port);
    if (!openFailure.isEmpty()) {
        result.outcome = FrameOutcome::LinkLost;
        result.message = openFailure;
        return result;
    }
    const FrameResult frame =
        link.exchange(command.address, command.buildFrame, command.replyLength);
    link.close();
    result.outcome = frame.outcome;
    result.message = failureMessage(command, frame.outcome, port);
    if (result.acknowledged())
        result.reply = frame.reply;
    return result;
}

} // namespace vardeck
