#pragma once

#include "operationlog.h"
#include "statusmessage.h"
#include "terminallink.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vardeck {

// What one single-frame command supplies to the exchange; everything else is shared.
struct Command
{
    Operation operation = Operation::Settings; // what the operation log calls it
    quint8 address = 0;
    std::function<QByteArray()> buildFrame; // called after the address byte has gone out
    int replyLength = 1;
    StatusMessage acknowledgedMessage;
    StatusMessage mismatchMessage;
    StatusMessage timeoutMessage;
};

struct CommandResult
{
    FrameOutcome outcome = FrameOutcome::Timeout;
    StatusMessage message; // the one message for the status label
    QByteArray reply;      // the reply bytes when acknowledged
    [[nodiscard]] bool acknowledged() const { return outcome == FrameOutcome::Acknowledged; }
};

// One click's exchange: port set-up on `port`, address byte and frame, reply wait, reply
// check, port tear-down on every path.
[[nodiscard]] CommandResult runCommand(TerminalLink &link, const PortChoice &port,
                                       const Command &command);

// The exchange of `command` on a link already open, written to the operation log as one
// operation that began at `started`.
[[nodiscard]] CommandResult exchangeOnOpenLink(TerminalLink &link, const Command &command,
                                               const OperationClock &started);

// The status text for a frame on `port` that was not acknowledged (link lost or aborted
// included).
[[nodiscard]] StatusMessage failureMessage(const Command &command, FrameOutcome outcome,
                                           const PortChoice &port);

} // namespace vardeck
