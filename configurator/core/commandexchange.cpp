#include "commandexchange.h"

#include "commands.h"
#include "inputfields.h"
#include "linefailure.h"
#include "statusmessages.h"

#include <optional>

namespace vardeck {

namespace {

Outcome outcomeOf(const Command &command, const FrameResult &frame, const PortChoice &port)
{
    Outcome outcome;
    outcome.done = command.done;
    // Success takes both an acknowledgement and silence from a device server: with server text,
    // even an acknowledged frame becomes a ServerNotice failure.
    if (frame.outcome == FrameOutcome::Acknowledged && frame.serverText.isEmpty())
        return outcome;
    Failure failure = frameFailure(frame, port);
    if (failure.kind == FailureKind::NoReply && command.toEveryTerminal)
        failure.kind = FailureKind::NoReplyToRenumbering;
    outcome.failure = failure;
    return outcome;
}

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
    result.frame = frame.outcome;
    result.outcome = outcomeOf(command, frame, link.port());
    if (result.acknowledged())
        result.reply = frame.reply;
    result.frameSent = !sent.isEmpty();
    if (!result.frameSent)
        return exchange; // the address byte did not go out: nothing reached a terminal

    OperationRecord record = started.record(command.operation, link.port(), command.address);
    record.sent = frameHex(sent);
    record.outcome = messages::logText(result.outcome);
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
    // Made before the port is opened, so the logged operation begins with the opening.
    const OperationClock started;
    if (std::optional<Failure> openFailure = link.open(port)) {
        CommandResult result;
        // Replaces the default Timeout, so callers see a port that would not open as a failed
        // line, not a silent terminal.
        result.frame = FrameOutcome::LinkLost;
        result.outcome.failure = std::move(openFailure);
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
