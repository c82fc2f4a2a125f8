/*
 * Carries out a command frame on one terminal's memory and builds the bytes sent back.
 * applyCommand() decides whether the terminal is meant and changes its memory; buildReply() then
 * turns that outcome into a reply, so a withheld or wrong reply leaves the change in place.
 */
#include "terminalcommands.h"

#include "terminalprotocol.h"

namespace termsim {

namespace {

quint8 byteAt(const QByteArray &bytes, int index)
{
    return quint8(bytes.at(index));
}

// The length is compared first, which keeps byteAt() within the frame for lengths of 2 or more.
bool isCommand(const QByteArray &frame, quint8 command, int length)
{
    return frame.size() == length && byteAt(frame, 1) == command;
}

bool storeLogoPiece(TerminalMemory &memory, const QByteArray &frame)
{
    // Block number, then offset in the block: bytes 1 and 16 give 1 * 256 + 16 = 272. A piece
    // reaching past the image is neither stored nor counted, and stays unanswered.
    const int position = byteAt(frame, 2) * protocol::LogoBlockSize + byteAt(frame, 3);
    if (position + protocol::LogoPieceLength > memory.logoImage.size())
        return false;
    const QByteArray piece = frame.right(protocol::LogoPieceLength);
    memory.logoImage.replace(position, piece.size(), piece);
    ++memory.logoPiecesReceived;
    return true;
}

} // namespace

CommandOutcome applyCommand(TerminalMemory &memory, const AssembledFrame &assembled)
{
    using namespace protocol;
    const QByteArray &frame = assembled.frame;
    CommandOutcome outcome;
    const bool renumbering = isCommand(frame, CommandMachineNumber, ShortFrameLength);
    // On a bus each terminal gets the frame in turn, so one sent under the renumber address
    // changes them all.
    outcome.addressedToUs = assembled.address == memory.machineNumber ||
                            (renumbering && assembled.address == RenumberAddress);
    if (!outcome.addressedToUs)
        return outcome;

    if (renumbering) {
        memory.machineNumber = byteAt(frame, 2);
        outcome.answered = true;
    } else if (isCommand(frame, CommandSettings, ShortFrameLength)) {
        memory.settings = {byteAt(frame, 2), byteAt(frame, 3), byteAt(frame, 4), true};
        outcome.answered = true;
    } else if (isCommand(frame, CommandSerialRead, QueryFrameLength)) {
        outcome.replyTail = memory.serialNumber;
        outcome.answered = true;
    } else if (isCommand(frame, CommandSerialWrite, ShortFrameLength)) {
        memory.serialNumber = frame.mid(2, SerialNumberLength);
        outcome.answered = true;
    } else if (isCommand(frame, CommandLogoPiece, LogoFrameLength)) {
        outcome.answered = storeLogoPiece(memory, frame);
    }
    return outcome;
}

QByteArray buildReply(const CommandOutcome &outcome, quint8 address, Behaviour::Reply reply,
                      quint8 wrongByte, int extraReplyBytes)
{
    if (!outcome.answered || reply == Behaviour::Reply::Silent || reply == Behaviour::Reply::Early)
        return {};
    // The wrong byte also replaces the extra copies, but not the tail. Address 0x12, serial number
    // 00 00 03 and two extra bytes give 12 00 00 03 12 12.
    const char first = char(reply == Behaviour::Reply::WrongByte ? wrongByte : address);
    return first + outcome.replyTail + QByteArray(qMax(0, extraReplyBytes), first);
}

} // namespace termsim
