#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>

// Telnet as a client of a serial device server speaks it: binary in both directions, no go-ahead,
// and the COM port control option, through which the line is set to 9600,n,8,1. Only what is
// needed for that is understood; every other option is refused.
namespace vardeck::telnet {

constexpr quint8 Iac = 255;
constexpr quint8 Dont = 254;
constexpr quint8 Do = 253;
constexpr quint8 Wont = 252;
constexpr quint8 Will = 251;
constexpr quint8 Sb = 250;
constexpr quint8 Se = 240;

constexpr quint8 OptionBinary = 0;
constexpr quint8 OptionSuppressGoAhead = 3;
constexpr quint8 OptionComPort = 44;

// COM port control commands from the client; the server confirms each with the code plus 100
// and the value it applied.
constexpr quint8 ComSetBaudRate = 1;
constexpr quint8 ComSetDataSize = 2;
constexpr quint8 ComSetParity = 3;
constexpr quint8 ComSetStopSize = 4;
constexpr quint8 ComSetControl = 5;
constexpr quint8 ServerCodeOffset = 100;

constexpr quint8 ParityNone = 1;
constexpr quint8 StopBitsOne = 1;
constexpr quint8 ControlNoFlowControl = 1;

// A subnegotiation longer than this is not one this client asked for; the rest is skipped.
constexpr int MaxSubnegotiation = 64;

// Data bytes as they go out: every 0xFF doubled.
[[nodiscard]] QByteArray escapeData(QByteArrayView data);

// One telnet connection's state, fed with what the server sends. It hands back the data bytes,
// with the telnet commands taken out, and what must be answered.
class Session
{
public:
    // What goes out first: the options this client offers and asks for.
    [[nodiscard]] QByteArray opening();

    struct Fed
    {
        QByteArray data;   // the line's bytes
        QByteArray answer; // to send back to the server
    };
    [[nodiscard]] Fed feed(QByteArrayView received);

    // The server agreed to the COM port option and confirmed every line setting as asked.
    [[nodiscard]] bool lineSettingsConfirmed() const { return confirmedSettings == AllSettings; }
    // The server refused the COM port option, or confirmed a setting other than the one asked.
    [[nodiscard]] bool lineSettingsRefused() const { return refused; }
    // Both sides agreed to send binary: every byte passes as it is.
    [[nodiscard]] bool binaryAgreed() const
    {
        return ours[OptionBinary] == State::Yes && theirs[OptionBinary] == State::Yes;
    }
    // The server refused binary in either direction, at any time: it would send text, in which
    // a CR is followed by a NUL and other bytes may be changed, so no reply could be trusted.
    [[nodiscard]] bool binaryRefused() const { return textOnly; }

private:
    enum class Parse { Data, Command, Option, Subnegotiation, SubnegotiationIac };
    enum class State : quint8 { No, WantYes, Yes };

    void onOption(quint8 verb, quint8 option, QByteArray &answer);
    void keepSubnegotiationByte(char byte);
    void onSubnegotiation();
    QByteArray lineSettingsRequest() const;
    static bool offeredByUs(quint8 option);
    static bool acceptedFromServer(quint8 option);

    static constexpr int AllSettings = 0x1F; // one bit per set command, 1 to 5

    Parse parse = Parse::Data;
    quint8 verb = 0;
    QByteArray subnegotiation;
    bool subnegotiationTooLong = false;
    std::array<State, 256> ours{};   // options this side performs
    std::array<State, 256> theirs{}; // options the server performs
    int confirmedSettings = 0;
    bool refused = false;
    bool textOnly = false;
};

} // namespace vardeck::telnet
