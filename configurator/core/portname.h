#pragma once

#include <QString>

namespace vardeck {

// The port box names a port either by number (N is the platform's Nth serial port: COMN on
// Windows, /dev/ttyS(N-1) on Linux) or by device name or path (ttyUSB0, /dev/ttyUSB0, a
// pseudo-terminal). Blanks around the text are ignored.
struct PortChoice
{
    QString device; // what to hand to the serial port; empty when the text names no port
    QString error;  // why not, for the status label
};

[[nodiscard]] PortChoice choosePort(const QString &portText);

// "/dev/ttyS0, /dev/ttyUSB0" or empty: the serial ports this machine lists.
[[nodiscard]] QString listedSerialPorts();

} // namespace vardeck
