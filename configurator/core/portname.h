#pragma once

#include "statusmessage.h"

#include <QStringList>

namespace vardeck {

// The port box names a port either by number (N is the platform's Nth serial port: COMN on
// Windows, /dev/ttyS(N-1) on Linux) or by device name or path (ttyUSB0, /dev/ttyUSB0, a
// pseudo-terminal). Blanks around the text are ignored.
struct PortChoice
{
    QString device;      // what to hand to the serial port; empty when the text names no port
    StatusMessage error; // why not, for the status label
};

[[nodiscard]] PortChoice choosePort(const QString &portText);

// The serial ports this machine lists, each by its device with its description if it has one:
// "/dev/ttyUSB0  USB-Serial Controller", "/dev/ttyS0".
[[nodiscard]] QStringList listedSerialPorts();

} // namespace vardeck
