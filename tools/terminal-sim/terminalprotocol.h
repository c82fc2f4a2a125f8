#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

// The terminal's side of the serial protocol: an address byte alone, then a command frame whose
// head byte tells its length; the terminal acknowledges with the address byte.
namespace termsim::protocol {

constexpr quint8 HeadShortFrame = 0x05;
constexpr quint8 HeadQueryFrame = 0x02;
constexpr quint8 HeadLogoFrame = 0x1C; // 20-byte frame, although 0x1C is 28

constexpr int ShortFrameLength = 5;
constexpr int QueryFrameLength = 2;
constexpr int LogoFrameLength = 20;

constexpr quint8 CommandSettings = 0x20;
constexpr quint8 CommandMachineNumber = 0x07;
constexpr quint8 CommandSerialRead = 0x1F;
constexpr quint8 CommandSerialWrite = 0x0F;
constexpr quint8 CommandLogoPiece = 0x55;

// Every terminal takes a machine number change sent under this address, whatever its own number.
constexpr quint8 RenumberAddress = 99;

constexpr int SerialNumberLength = 3;
constexpr int LogoPieceLength = 16;
constexpr int LogoBlockSize = 256;

// One byte on a 9600-baud line: start bit, 8 data bits, stop bit.
constexpr std::chrono::nanoseconds ByteTime9600 = std::chrono::nanoseconds(10'000'000'000 / 9600);

// The frame length announced by a head byte, or nothing for a byte that starts no frame.
constexpr std::optional<int> frameLengthForHead(quint8 head)
{
    switch (head) {
    case HeadShortFrame:
        return ShortFrameLength;
    case HeadQueryFrame:
        return QueryFrameLength;
    case HeadLogoFrame:
        return LogoFrameLength;
    default:
        return std::nullopt;
    }
}

} // namespace termsim::protocol
