#include "commandexchange.h"

#include "statusmessages.h"

namespace vardeck {

StatusMessage failureMessage(const Command &command, FrameOutcome outcome)
{
    switch (outcome) {
    case FrameOutcome::Acknowledged:
        return command.acknowledgedMessage;
    case FrameOutcome::Mismatch:
        return command.mismatchMessage;
    case FrameOutcome::Timeout:
        return command.timeoutMessage;
    case FrameOutcome::LinkLost:
        return messages::linkLost();
    case FrameOutcome::Aborted:
        break;
    }
    return messages::CommFailed;
}

CommandResult runCommand(SerialLink &link, const QString &device, const Command &command)
{
    CommandResult result;
    const StatusMessage openFailure = link.open(device);
    if (!openFailure.isEmpty()) {
        result.outcome = FrameOutcome::LinkLost;
        result.message = openFailure;
        return result;
    }
    const FrameResult frame =
        link.exchange(command.address, command.buildFrame, command.replyLength);
    link.close();
    result.outcome = frame.outcome;
    result.message = failureMessage(command, frame.outcome);
    if (result.acknowledged())
        result.reply = frame.reply;
    return result;
}

} // namespace vardeck
