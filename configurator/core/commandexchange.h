#pragma once

#include "failure.h"
#include "operationlog.h"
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
    Outcome::Done done = Outcome::Done::Set; // what an acknowledgement is called
    // Sent under the renumbering address, which every terminal takes: silence does not point
    // at the machine number.
    bool toEveryTerminal = false;
};

struct CommandResult
{
    FrameOutcome frame = FrameOutcome::Timeout;
    Outcome outcome;  // messages::describe() says it for the status line
    QByteArray reply; // the reply bytes when acknowledged
    // The frame reached the line: false when the port did not open or no frame could be sent,
    // so that the terminal was not tried at all.
    bool frameSent = false;
    [[nodiscard]] bool acknowledged() const { return frame == FrameOutcome::Acknowledged; }
};

// One click's exchange: port set-up on `port`, address byte and frame, reply wait, reply
// check, port tear-down on every path.
[[nodiscard]] CommandResult runCommand(TerminalLink &link, const PortChoice &port,
                                       const Command &command);

// The exchange of `command` on a link already open, written to the operation log as one
// operation that began at `started`.
[[nodiscard]] CommandResult exchangeOnOpenLink(TerminalLink &link, const Command &command,
                                               const OperationClock &started);

} // namespace vardeck
