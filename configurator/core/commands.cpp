#include "commands.h"

#include "inputfields.h"
#include "protocol.h"
#include "statusmessages.h"

namespace vardeck {

using namespace protocol;

namespace {

constexpr quint8 ModeDoorAccessBit = 0x01;
constexpr quint8 ModeBootPictureBit = 0x02;

QByteArray bytes(std::initializer_list<quint8> values)
{
    QByteArray frame;
    frame.reserve(int(values.size()));
    for (const quint8 v : values)
        frame.append(char(v));
    return frame;
}

Command acknowledgedBy(quint8 address, std::function<QByteArray()> buildFrame,
                       const QString &successMessage, int replyLength = AcknowledgeLength)
{
    return Command{address,        std::move(buildFrame),  replyLength,
                   successMessage, messages::wrongReply(), messages::noReply()};
}

} // namespace

quint8 settingsModeByte(const TerminalSettings &settings)
{
    return (settings.doorAccess ? ModeDoorAccessBit : 0) |
           (settings.bootPicture ? ModeBootPictureBit : 0);
}

DelayBox delayBoxFor(bool doorAccess)
{
    return doorAccess ? DelayBox::UnlockDelay : DelayBox::PunchDelay;
}

Command settingsCommand(quint8 address, const TerminalSettings &settings)
{
    const QByteArray frame = bytes({HeadShortFrame, CommandSettings, settingsModeByte(settings),
                                    settings.delay, quint8(settings.traditional ? 1 : 0)});
    return acknowledgedBy(
        address, [frame] { return frame; }, messages::SetOk);
}

Command renumberCommand(quint8 newMachineNumber)
{
    const QByteArray frame =
        bytes({HeadShortFrame, CommandMachineNumber, newMachineNumber, 0x00, 0x00});
    Command command = acknowledgedBy(
        RenumberAddress, [frame] { return frame; }, messages::SetOk);
    // Every terminal answers the renumbering address, whatever the machine number box says.
    command.timeoutMessage = messages::noReply(false);
    return command;
}

Command serialReadCommand(quint8 address)
{
    const QByteArray frame = bytes({HeadQueryFrame, CommandSerialRead});
    return acknowledgedBy(
        address, [frame] { return frame; }, messages::CommOk, SerialReadReplyLength);
}

Command serialWriteCommand(quint8 address, std::function<QString()> serialText)
{
    return acknowledgedBy(
        address,
        [serialText = std::move(serialText)] {
            const auto serial = serialNumberBytes(serialText());
            return bytes({HeadShortFrame, CommandSerialWrite, serial[0], serial[1], serial[2]});
        },
        messages::SetOk);
}

std::array<quint8, 3> serialNumberOfReply(const QByteArray &reply)
{
    std::array<quint8, 3> serial{};
    for (int i = 0; i < SerialNumberLength && i + 1 < reply.size(); ++i)
        serial[i] = quint8(reply[i + 1]);
    return serial;
}

} // namespace vardeck
