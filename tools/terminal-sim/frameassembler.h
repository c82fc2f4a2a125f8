#pragma once

#include <QByteArray>

#include <optional>

namespace termsim {

struct AssembledFrame
{
    quint8 address = 0;
    QByteArray frame; // head byte, command code, parameters
};

// Cuts the received byte stream into address byte + command frame. When the byte after an
// address byte is no head byte, the address byte is dropped and that byte is taken as the next
// address byte, so one stray byte ahead of a frame costs nothing but itself.
class FrameAssembler
{
public:
    struct Step
    {
        std::optional<AssembledFrame> frame; // a frame completed by this byte
        std::optional<quint8> droppedByte;   // a byte given up while resynchronising
    };

    [[nodiscard]] Step feed(quint8 byte);

private:
    std::optional<quint8> address;
    QByteArray frame;
    int expectedLength = 0;
};

} // namespace termsim
