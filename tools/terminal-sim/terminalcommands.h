#pragma once

#include "frameassembler.h"
#include "terminalprotocol.h"
#include "terminalsimulator.h"

#include <QByteArray>

namespace termsim {

// What the terminal keeps between frames.
struct TerminalMemory
{
    quint8 machineNumber = Behaviour().machineNumber;
    TerminalSettings settings;
    QByteArray serialNumber = QByteArray(protocol::SerialNumberLength, '\0');
    QByteArray logoImage = QByteArray(TerminalSimulator::LogoImageSize, '\0');
    int logoPiecesReceived = 0;
};

struct CommandOutcome
{
    bool addressedToUs = false;
    bool answered = false; // a known command for us: it gets a reply
    QByteArray replyTail;  // bytes that follow the acknowledgement (the serial number)
};

// Applies one frame to the terminal's memory. The terminal takes what it is sent whatever the
// reply behaviour: a silent or wrong reply models a lost reply, not a refused command.
[[nodiscard]] CommandOutcome applyCommand(TerminalMemory &memory, const AssembledFrame &frame);

// The bytes sent back for one frame under the given reply behaviour.
[[nodiscard]] QByteArray buildReply(const CommandOutcome &outcome, quint8 address,
                                    Behaviour::Reply reply, quint8 wrongByte, int extraReplyBytes);

} // namespace termsim
