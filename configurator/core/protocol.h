#pragma once

#include <QtGlobal>

#include <chrono>

// The terminal's serial protocol: an address byte alone, then a command frame whose first byte
// (the head byte) tells its length, then a reply whose first byte must echo the address byte.
namespace vardeck::protocol {

constexpr qint32 BaudRate = 9600;
// One byte on the line: a start bit, 8 data bits and a stop bit.
constexpr int BitsPerByte = 10;
constexpr std::chrono::nanoseconds ByteTime =
    std::chrono::nanoseconds(std::chrono::seconds(1)) * BitsPerByte / BaudRate;

constexpr quint8 HeadShortFrame = 0x05; // 5-byte frames
constexpr quint8 HeadQueryFrame = 0x02; // 2-byte frame
constexpr quint8 HeadLogoFrame = 0x1C;  // 20-byte frame, although 0x1C is 28

constexpr int ShortFrameLength = 5;
constexpr int QueryFrameLength = 2;
constexpr int LogoFrameLength = 20;

constexpr quint8 CommandSettings = 0x20;
constexpr quint8 CommandMachineNumber = 0x07;
constexpr quint8 CommandSerialRead = 0x1F;
constexpr quint8 CommandSerialWrite = 0x0F;
constexpr quint8 CommandLogoPiece = 0x55;

// The boot logo: 512 bytes in 32 pieces of 16, one piece a frame.
constexpr int LogoPieceSize = 16;
constexpr int LogoPieceCount = 32;
constexpr int LogoImageSize = LogoPieceSize * LogoPieceCount;

// A machine number change goes out under this address, which every terminal takes.
constexpr quint8 RenumberAddress = 99;

constexpr int AcknowledgeLength = 1;
constexpr int SerialReadReplyLength = 4;
constexpr int SerialNumberLength = 3;

// The reply wait ends when the elapsed time is strictly greater than this.
constexpr std::chrono::nanoseconds ReplyTimeLimit = std::chrono::seconds(1);

} // namespace vardeck::protocol
