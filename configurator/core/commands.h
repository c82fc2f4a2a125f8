#pragma once

#include "commandexchange.h"

#include <array>
#include <optional>

namespace vardeck {

// The settings the window's mode, picture, delay and font controls choose.
struct TerminalSettings
{
    bool doorAccess = false; // otherwise attendance with bell
    bool bootPicture = false;
    quint8 delay = 0; // unlock delay with door access, punch delay with the bell
    bool traditional = false;
};

[[nodiscard]] quint8 settingsModeByte(const TerminalSettings &settings);

// Which delay the settings frame carries: the unlock delay with door access, the punch delay in
// the bell modes, with or without the boot picture. Only that box is read.
enum class DelayBox { PunchDelay, UnlockDelay };
[[nodiscard]] DelayBox delayBoxFor(bool doorAccess);

// The settings a settings frame carries (head byte, command code and three bytes); nullopt for
// other bytes, mode bits the window never sets included.
[[nodiscard]] std::optional<TerminalSettings> settingsOfFrame(const QByteArray &frame);

[[nodiscard]] Command settingsCommand(quint8 address, const TerminalSettings &settings);
[[nodiscard]] Command renumberCommand(quint8 newMachineNumber);
[[nodiscard]] Command serialReadCommand(quint8 address);
// The serial number text is asked for only once the address byte has gone out.
[[nodiscard]] Command serialWriteCommand(quint8 address, std::function<QString()> serialText);

// The three serial-number bytes a serial-number write frame carries; nullopt for other bytes.
[[nodiscard]] std::optional<std::array<quint8, 3>>
serialNumberOfWriteFrame(const QByteArray &frame);

// The three serial-number bytes of an acknowledged read reply.
[[nodiscard]] std::array<quint8, 3> serialNumberOfReply(const QByteArray &reply);

} // namespace vardeck
