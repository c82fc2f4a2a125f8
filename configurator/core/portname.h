#pragma once

#include "failure.h"

#include <QStringList>

#include <optional>

namespace vardeck {

// How the terminal's line is reached.
enum class PortKind {
    Serial,  // a local serial device
    RawTcp,  // tcp://HOST:PORT: the bytes as they are, the device server's own line settings
    Rfc2217, // rfc2217://HOST:PORT: telnet with the COM port control option
};

// The port box names a port by number (N is the platform's Nth serial port: COMN on Windows,
// /dev/ttyS(N-1) on Linux), by device name or path (ttyUSB0, /dev/ttyUSB0, a pseudo-terminal),
// or as a network address of a serial device server: tcp://HOST:PORT or rfc2217://HOST:PORT,
// HOST a name, an IPv4 address or an IPv6 address in brackets. Blanks around the text are
// ignored.
struct PortChoice
{
    PortKind kind = PortKind::Serial;
    QString device; // the serial device; empty when the text names no port or a network one
    QString host;   // a network port's host, without brackets
    quint16 tcpPort = 0;
    std::optional<Failure> error; // why the text names no port

    [[nodiscard]] bool isNetwork() const { return kind != PortKind::Serial; }
    // "tcp://[::1]:4001" or the device: how messages name the port.
    [[nodiscard]] QString displayName() const;

    friend bool operator==(const PortChoice &, const PortChoice &) = default;
};

[[nodiscard]] PortChoice choosePort(const QString &portText);

// A port number names one of the machine's serial ports: COM1 to COM256 on Windows, /dev/ttyS0
// to /dev/ttyS255 on Linux.
constexpr int LargestPortNumber = 256;
// The text is in digits alone but no port number from 1 to LargestPortNumber: the command line
// refuses it rather than take it as a device name.
[[nodiscard]] bool isPortNumberOutOfRange(const QString &text);

// The serial ports this machine lists, each by its device with its description if it has one:
// "/dev/ttyUSB0  USB-Serial Controller", "/dev/ttyS0".
[[nodiscard]] QStringList listedSerialPorts();

} // namespace vardeck
