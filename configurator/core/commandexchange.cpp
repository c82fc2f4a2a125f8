#include "commandexchange.h"

#include "commands.h"
#include "inputfields.h"
#include "statusmessages.h"

#include <optional>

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

namespace {

struct RecordedExchange
{
    CommandResult result;
    std::optional<OperationRecord> record; // none when nothing reached a terminal
};

RecordedExchange recordedExchange(TerminalLink &link, const Command &command,
                                  const OperationClock &started)
{
    QByteArray sent;
    const FrameResult frame = link.exchange(
        command.address,
        [&] {
            sent = command.buildFrame();
            return sent;
        },
        command.replyLength);
    RecordedExchange exchange;
    CommandResult &result = exchange.result;
    result.outcome = frame.outcome;
    result.message = frame.serverText.isEmpty()
                         ? failureMessage(command, frame.outcome, link.port())
                         : messages::deviceServerText(link.port().displayName(), frame.serverText);
    if (result.acknowledged())
        result.reply = frame.reply;
    if (sent.isEmpty())
        return exchange; // the address byte did not go out: nothing reached a terminal

    OperationRecord record =
        started.record(command.operation, link.port().displayName(), command.address);
    record.sent = frameHex(sent);
    record.outcome = result.message.line();
    record.answered = result.acknowledged();
    const bool readsSerial =
        command.operation == Operation::SerialRead || command.operation == Operation::Scan;
    if (record.answered && readsSerial)
        record.serial = serialNumberText(serialNumberOfReply(result.reply));
    exchange.record = record;
    return exchange;
}

} // namespace

CommandResult exchangeOnOpenLink(TerminalLink &link, const Command &command,
                                 const OperationClock &started)
{
    const RecordedExchange exchange = recordedExchange(link, command, started);
    if (exchange.record)
        logOperation(*exchange.record);
    return exchange.result;
}

CommandResult runCommand(TerminalLink &link, const PortChoice &port, const Command &command)
{
    const OperationClock started;
    const StatusMessage openFailure = link.open(port);
    if (!openFailure.isEmpty()) {
        CommandResult result;
        result.outcome = FrameOutcome::LinkLost;
        result.message = openFailure;
        return result;
    }
    const RecordedExchange exchange = recordedExchange(link, command, started);
    // The port is given back before the log is written.
    link.close();
    if (exchange.record)
        logOperation(*exchange.record);
    return exchange.result;
}

} // namespace vardeck
