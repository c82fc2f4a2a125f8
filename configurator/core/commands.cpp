/*
 * Builds the Command for each single-frame operation and reads frames and replies back into
 * values. Each builder supplies the frame bytes, and acknowledgedBy adds the address, the reply
 * length and what success is called. The address is never part of the frame; it travels in
 * Command::address. Settings, renumbering and serial read frames are fixed when the command is
 * made, while a serial write frame is put together only when buildFrame is called.
 */
#include "commands.h"

#include "inputfields.h"
#include "protocol.h"

namespace vardeck {

using namespace protocol;

namespace {

constexpr quint8 ModeDoorAccessBit = 0x01;
constexpr quint8 ModeBootPictureBit = 0x02;

// Braces refuse a narrowing from a run-time int, so computed values must be cast to quint8 by the
// caller.
QByteArray bytes(std::initializer_list<quint8> values)
{
    QByteArray frame;
    frame.reserve(int(values.size()));
    for (const quint8 v : values)
        frame.append(char(v));
    return frame;
}

Command acknowledgedBy(Operation operation, quint8 address, std::function<QByteArray()> buildFrame,
                       Outcome::Done done, int replyLength = AcknowledgeLength)
{
    Command command;
    command.operation = operation;
    command.address = address;
    command.buildFrame = std::move(buildFrame);
    command.replyLength = replyLength;
    command.done = done;
    return command;
}

} // namespace

// The bits combine freely: both settings on give 0x03, neither gives 0.
quint8 settingsModeByte(const TerminalSettings &settings)
{
    return (settings.doorAccess ? ModeDoorAccessBit : 0) |
           (settings.bootPicture ? ModeBootPictureBit : 0);
}

DelayBox delayBoxFor(bool doorAccess)
{
    return doorAccess ? DelayBox::UnlockDelay : DelayBox::PunchDelay;
}

std::optional<TerminalSettings> settingsOfFrame(const QByteArray &frame)
{
    constexpr quint8 KnownModeBits = ModeDoorAccessBit | ModeBootPictureBit;
    // The size is tested first because the indexing after it relies on it. Mode 0x03 passes, but
    // 0x04 keeps a bit outside the known ones and is refused. The casts matter where char is
    // signed: a byte of 0x80 or more would compare as negative.
    if (frame.size() != ShortFrameLength || quint8(frame[0]) != HeadShortFrame ||
        quint8(frame[1]) != CommandSettings || (quint8(frame[2]) & ~KnownModeBits) != 0 ||
        quint8(frame[4]) > 1)
        return std::nullopt;
    TerminalSettings settings;
    settings.doorAccess = (quint8(frame[2]) & ModeDoorAccessBit) != 0;
    settings.bootPicture = (quint8(frame[2]) & ModeBootPictureBit) != 0;
    settings.delay = quint8(frame[3]);
    settings.traditional = quint8(frame[4]) == 1;
    return settings;
}

Command settingsCommand(quint8 address, const TerminalSettings &settings)
{
    const QByteArray frame = bytes({HeadShortFrame, CommandSettings, settingsModeByte(settings),
                                    settings.delay, quint8(settings.traditional ? 1 : 0)});
    return acknowledgedBy(
        Operation::Settings, address, [frame] { return frame; }, Outcome::Done::Set);
}

Command renumberCommand(quint8 newMachineNumber)
{
    // The new number is data in the frame; the command itself goes to the shared renumbering
    // address.
    const QByteArray frame =
        bytes({HeadShortFrame, CommandMachineNumber, newMachineNumber, 0x00, 0x00});
    Command command = acknowledgedBy(
        Operation::Renumber, RenumberAddress, [frame] { return frame; }, Outcome::Done::Set);
    // Every terminal answers the renumbering address, whatever the machine number box says.
    command.toEveryTerminal = true;
    return command;
}

Command serialReadCommand(quint8 address)
{
    const QByteArray frame = bytes({HeadQueryFrame, CommandSerialRead});
    return acknowledgedBy(
        Operation::SerialRead, address, [frame] { return frame; }, Outcome::Done::Read,
        SerialReadReplyLength);
}

Command serialWriteCommand(quint8 address, std::function<QString()> serialText)
{
    return acknowledgedBy(
        Operation::SerialWrite, address,
        [serialText = std::move(serialText)] {
            const auto serial = serialNumberBytes(serialText());
            return bytes({HeadShortFrame, CommandSerialWrite, serial[0], serial[1], serial[2]});
        },
        Outcome::Done::Set);
}

std::optional<std::array<quint8, 3>> serialNumberOfWriteFrame(const QByteArray &frame)
{
    if (frame.size() != ShortFrameLength || quint8(frame[0]) != HeadShortFrame ||
        quint8(frame[1]) != CommandSerialWrite)
        return std::nullopt;
    return std::array<quint8, 3>{quint8(frame[2]), quint8(frame[3]), quint8(frame[4])};
}

std::array<quint8, 3> serialNumberOfReply(const QByteArray &reply)
{
    // Byte 0 of the reply is skipped, so reply bytes 1 to 3 become the number. Bytes a short reply
    // lacks stay 0, and an empty reply gives 00 00 00, so check for an acknowledgement first.
    std::array<quint8, 3> serial{};
    for (int i = 0; i < SerialNumberLength && i + 1 < reply.size(); ++i)
        serial[i] = quint8(reply[i + 1]);
    return serial;
}

} // namespace vardeck
