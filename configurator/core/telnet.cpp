/*
 * Holds the client side of a telnet negotiation as a state machine over bytes; it does no input or
 * output itself. opening() yields the offers to send first, then feed() takes what arrives, splits
 * it into line data and commands, and collects answers for the caller to send. The server's
 * agreement to the COM port option makes onOption() add the line settings, and onSubnegotiation()
 * checks the confirmations against the same requestedValue() that built the request. Refusals are
 * kept in flags that this code sets and never clears.
 */
#include "telnet.h"

#include "protocol.h"

namespace vardeck::telnet {

namespace {

constexpr quint8 DataBits = 8;

void appendCommand(QByteArray &out, quint8 verb, quint8 option)
{
    out.append(char(Iac));
    out.append(char(verb));
    out.append(char(option));
}

void appendSetting(QByteArray &out, quint8 command, QByteArrayView value)
{
    // The frame is IAC SB 44 command value IAC SE. Only the value is escaped: a 255 in it would
    // otherwise read as the start of a command.
    out.append(char(Iac));
    out.append(char(Sb));
    out.append(char(OptionComPort));
    out.append(char(command));
    out.append(escapeData(value));
    out.append(char(Iac));
    out.append(char(Se));
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    // Most significant byte first: 9600 is 0x2580 and becomes 00 00 25 80.
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * (3 - i))) & 0xFF);
    return bytes;
}

// The value asked for with each set command, as the server's confirmation must carry it.
QByteArray requestedValue(quint8 command)
{
    switch (command) {
    case ComSetBaudRate:
        return bigEndian32(quint32(protocol::BaudRate));
    case ComSetDataSize:
        return QByteArray(1, char(DataBits));
    case ComSetParity:
        return QByteArray(1, char(ParityNone));
    case ComSetStopSize:
        return QByteArray(1, char(StopBitsOne));
    case ComSetControl:
        return QByteArray(1, char(ControlNoFlowControl));
    default:
        return {};
    }
}

} // namespace

QByteArray escapeData(QByteArrayView data)
{
    QByteArray out;
    out.reserve(data.size());
    for (const char c : data) {
        out.append(c);
        if (quint8(c) == Iac)
            out.append(c);
    }
    return out;
}

bool Session::offeredByUs(quint8 option)
{
    return option == OptionBinary || option == OptionSuppressGoAhead || option == OptionComPort;
}

bool Session::acceptedFromServer(quint8 option)
{
    return option == OptionBinary || option == OptionSuppressGoAhead;
}

QByteArray Session::opening()
{
    QByteArray out;
    for (const quint8 option : {OptionBinary, OptionSuppressGoAhead, OptionComPort}) {
        appendCommand(out, Will, option);
        // WantYes marks the offer as sent, so that the server's Do is taken as the agreement and
        // not answered with a second Will.
        ours[option] = State::WantYes;
    }
    for (const quint8 option : {OptionBinary, OptionSuppressGoAhead}) {
        appendCommand(out, Do, option);
        theirs[option] = State::WantYes;
    }
    return out;
}

QByteArray Session::lineSettingsRequest() const
{
    QByteArray out;
    for (const quint8 command :
         {ComSetBaudRate, ComSetDataSize, ComSetParity, ComSetStopSize, ComSetControl})
        appendSetting(out, command, requestedValue(command));
    return out;
}

Session::Fed Session::feed(QByteArrayView received)
{
    Fed fed;
    for (const char c : received) {
        const quint8 byte = quint8(c);
        // The parse state lives in the session, so a command may be split over two calls: a 255 at
        // the end of one is completed by the first byte of the next.
        switch (parse) {
        case Parse::Data:
            if (byte == Iac)
                parse = Parse::Command;
            else
                fed.data.append(c);
            break;
        case Parse::SubnegotiationIac:
            if (byte == Se) {
                onSubnegotiation();
                parse = Parse::Data;
                break;
            }
            if (byte == Iac) {
                keepSubnegotiationByte(c);
                parse = Parse::Subnegotiation;
                break;
            }
            // A command inside a subnegotiation ends it unused; the byte is that command.
            [[fallthrough]];
        case Parse::Command:
            parse = Parse::Data;
            if (byte == Iac) {
                fed.data.append(c);
            } else if (byte == Will || byte == Wont || byte == Do || byte == Dont) {
                verb = byte;
                parse = Parse::Option;
            } else if (byte == Sb) {
                subnegotiation.clear();
                subnegotiationTooLong = false;
                parse = Parse::Subnegotiation;
            }
            // Any other command (no operation, go ahead, break, ...) has no meaning here.
            break;
        case Parse::Option:
            onOption(verb, byte, fed.answer);
            parse = Parse::Data;
            break;
        case Parse::Subnegotiation:
            if (byte == Iac)
                parse = Parse::SubnegotiationIac;
            else
                keepSubnegotiationByte(c);
            break;
        }
    }
    return fed;
}

void Session::keepSubnegotiationByte(char byte)
{
    // An overlong subnegotiation is flagged and later ignored as a whole, since a cut-off value
    // must not be compared.
    if (subnegotiation.size() < MaxSubnegotiation)
        subnegotiation.append(byte);
    else
        subnegotiationTooLong = true;
}

// Answers only a change of state, so that two sides never answer each other without end.
void Session::onOption(quint8 verbByte, quint8 option, QByteArray &answer)
{
    switch (verbByte) {
    case Do:
        if (!offeredByUs(option)) {
            appendCommand(answer, Wont, option);
            return;
        }
        if (ours[option] == State::Yes)
            return;
        // From WantYes the Will has already gone out; only an unprompted Do needs one.
        if (ours[option] == State::No)
            appendCommand(answer, Will, option);
        ours[option] = State::Yes;
        // The settings wait for this agreement; a repeated Do returns above and does not send them
        // again.
        if (option == OptionComPort)
            answer.append(lineSettingsRequest());
        return;
    case Dont:
        textOnly = textOnly || option == OptionBinary;
        // A Dont that declines a pending offer needs no answer; only giving up an option in use is
        // acknowledged.
        if (ours[option] == State::Yes)
            appendCommand(answer, Wont, option);
        ours[option] = State::No;
        // Losing the option after all five settings were confirmed does not count as a refusal.
        if (option == OptionComPort && !lineSettingsConfirmed())
            refused = true;
        return;
    case Will:
        if (!acceptedFromServer(option)) {
            appendCommand(answer, Dont, option);
            return;
        }
        if (theirs[option] == State::No)
            appendCommand(answer, Do, option);
        theirs[option] = State::Yes;
        return;
    case Wont:
        textOnly = textOnly || option == OptionBinary;
        if (theirs[option] == State::Yes)
            appendCommand(answer, Dont, option);
        theirs[option] = State::No;
        return;
    default:
        return;
    }
}

void Session::onSubnegotiation()
{
    // Byte 0 is the option and byte 1 the command, so both must be there before either is read.
    if (subnegotiationTooLong || subnegotiation.size() < 2 ||
        quint8(subnegotiation[0]) != OptionComPort)
        return;
    const int code = quint8(subnegotiation[1]) - ServerCodeOffset;
    if (code < ComSetBaudRate || code > ComSetControl)
        return; // a notification (line or modem state), not a confirmation
    // The whole value must match, length included. Code 103 gives command 3 and sets bit 2 (0x04);
    // repeating a confirmation changes nothing, and all five bits make 0x1F.
    if (subnegotiation.mid(2) == requestedValue(quint8(code)))
        confirmedSettings |= 1 << (code - 1);
    else
        refused = true;
}

} // namespace vardeck::telnet
