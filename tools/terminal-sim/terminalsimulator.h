#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace termsim {

// How the simulated terminal answers. The defaults are a well-behaved terminal with machine
// number 18 on an unpaced line.
struct Behaviour
{
    enum class Reply {
        Normal,    // acknowledge with the address byte (the serial read adds its three bytes)
        Silent,    // send nothing back
        WrongByte, // send `wrongByte` instead of the acknowledgement
        // The acknowledgement alone, `earlyMs` after the frame's address byte began to arrive,
        // before the frame can be complete; nothing after the frame.
        Early,
    };

    // The terminal's machine number and serial number as they start; a number change or a
    // serial write on the line changes them, and behaviour() reports the current values.
    quint8 machineNumber = 18;
    Reply reply = Reply::Normal;
    quint8 wrongByte = 0x00;
    int replyDelayMs = 0;    // pause between a complete frame and the first reply byte
    int extraReplyBytes = 0; // further copies of the acknowledgement after every reply
    // The bytes of every reply from the `replyPauseAfter`-th on reach the program `replyPauseMs`
    // later than their time, as a loaded machine or a device server's packets may hold them
    // back (0 ms: no pause).
    int replyPauseAfter = 0;
    int replyPauseMs = 0;
    // Frames are counted from 1 at every start(), whatever their address; clearHistory() does
    // not reset the count.
    int faultAtFrame = 0; // 1-based frame number that gets `faultReply` instead (0: none)
    Reply faultReply = Reply::WrongByte;
    // Close the line after frame k has been handled (0: never). Its reply still reaches the
    // program first: the line goes once that reply was read, or the next byte comes, or 1 s passed.
    int hangUpAfterFrame = 0;
    // Take and give bytes no faster than a 9600-baud line (~1.04 ms each). Unpaced, bytes are
    // taken and a reply is sent in one go, but the reply still waits until the frame could have
    // arrived at 9600 baud, as a real terminal's must.
    bool pace9600 = false;
    // Reply as soon as the frame is in, as a terminal on a USB virtual port or a stand-in
    // program does, without waiting for the frame's time on a 9600-baud line.
    bool atOnce = false;
    int earlyMs = 3; // see Reply::Early
    // The line gives every byte the program sends back this many ms later, before any reply, as
    // a two-wire RS-485 adapter does (-1: no echo; 0: at once, as each byte is taken).
    int echoMs = -1;
    // Bytes reach the program only on this beat, in one go, as a USB adapter's latency timer
    // hands them over (0: as soon as they are sent).
    int beatMs = 0;
    QByteArray serialNumber = QByteArray(3, '\0');

    // Further terminals on the same line, as on an RS-485 bus: each takes the frames sent under
    // its own machine number (and every machine number change) and answers them under the reply
    // rules above, with its own serial number.
    struct BusTerminal
    {
        quint8 machineNumber = 0;
        QByteArray serialNumber = QByteArray(3, '\0');
        friend bool operator==(const BusTerminal &, const BusTerminal &) = default;
    };
    QList<BusTerminal> otherTerminals;
};

// One frame as the terminal saw it, with what it sent back.
struct Exchange
{
    quint8 address = 0;
    QByteArray frame;           // head byte, command code, parameters
    QByteArray reply;           // every byte sent back for this frame (empty when silent)
    bool addressedToUs = false; // to any terminal on the line
    // The baud rate the line was set to when the frame arrived (0 when not known, as over TCP).
    int lineBaudRate = 0;
};

// Settings frame contents as last received.
struct TerminalSettings
{
    quint8 mode = 0;
    quint8 delay = 0;
    quint8 font = 0;
    bool received = false;
};

// A simulated attendance terminal on a pseudo-terminal. The master side is served by a worker
// thread; the program under test opens devicePath() like any serial device.
class TerminalSimulator
{
public:
    static constexpr int LogoImageSize = 512;

    explicit TerminalSimulator(Behaviour behaviour = {});
    ~TerminalSimulator();
    TerminalSimulator(const TerminalSimulator &) = delete;
    TerminalSimulator &operator=(const TerminalSimulator &) = delete;

    // Opens the pseudo-terminal and starts serving it. False, with a reason, when that fails.
    [[nodiscard]] bool start(QString *error = nullptr);
    // Serves raw TCP on 127.0.0.1 instead, one connection at a time (port 0: a free one).
    [[nodiscard]] bool listen(quint16 port, QString *error = nullptr);
    quint16 listeningPort() const;
    void stop();

    QString devicePath() const;
    // Makes a symbolic link at `linkPath` to devicePath() (replacing an old link there, never a
    // file). stop() removes it again.
    [[nodiscard]] bool linkTo(const QString &linkPath, QString *error = nullptr);

    void setBehaviour(const Behaviour &behaviour);
    Behaviour behaviour() const;

    // Thread-safe snapshots of what the terminal received and keeps.
    QList<Exchange> exchanges() const;
    QByteArray receivedBytes() const; // every byte read from the line, in order
    quint8 machineNumber() const;
    // Every terminal on the line as it is now, the first one first.
    QList<Behaviour::BusTerminal> terminals() const;
    TerminalSettings settings() const;
    QByteArray serialNumber() const;
    QByteArray logoImage() const; // 512 bytes, each piece stored at block * 256 + offset
    int logoPiecesReceived() const;
    void clearHistory(); // forget exchanges and received bytes

    // Blocks until at least `count` exchanges were handled or `timeoutMs` passed.
    bool waitForExchanges(int count, int timeoutMs) const;

    // Called on the worker thread after every exchange (the program prints them as hex).
    void setExchangeObserver(std::function<void(const Exchange &)> observer);
    // Called on the worker thread for every byte given up while resynchronising to a frame.
    void setDroppedByteObserver(std::function<void(quint8)> observer);

private:
    struct State;
    std::unique_ptr<State> d;
};

QString toHex(const QByteArray &bytes); // "05 20 00 00 00"

} // namespace termsim
