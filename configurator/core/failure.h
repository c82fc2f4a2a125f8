#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vardeck {

// Why an operation on a terminal did not come to its good end. Each kind says which fields of
// a Failure it fills in.
enum class FailureKind {
    // The port box's text names no port; `subject` is the text, blanks around it removed.
    NoPortGiven,    // nothing in the box
    PortNumberZero, // "0"
    NetworkSchemeUnknown,
    NetworkAddressMalformed,
    NetworkPortMissing,
    NetworkIpv6NeedsBrackets,
    NetworkPortNumberInvalid,

    // A local serial port did not open; `subject` is the device as the system names it.
    PortNotFound, // `machinePorts`: the serial ports this machine lists
    PortNoPermission,
    PortBusy,
    PortOpenFailed, // `reason`

    // A serial device server could not be reached or set up; `subject` is the port as
    // "tcp://host:port". No frame was sent.
    HostNotFound,
    ConnectionRefused,
    HostNoAnswer,     // `limit`: the seconds waited
    ConnectionFailed, // `reason`
    ConnectionDroppedAtStart,
    LineSettingsRefused,
    LineSettingsUnconfirmed, // `limit`: the seconds waited
    BinaryRefused,
    // The server sent a line of text of its own instead of the terminal's reply, such as its
    // notice that it cannot open its serial device; `reason` is that line. A frame may have gone
    // out.
    ServerNotice,

    // Bytes kept arriving on the opened line (`subject`), so no frame was sent.
    LineNeverQuiet,
    // The operation was called off before anything was sent (the window is closing).
    Cancelled,

    // A frame went out. `frame` is the logo frame it happened at, counted from 1, or 0 outside a
    // logo download.
    NoReply,
    NoReplyToRenumbering, // a frame sent under the renumbering address, which every terminal takes
    WrongReply,
    SerialLineLost,    // the local port went away
    ConnectionDropped, // the network connection dropped; `subject` is the port
    Aborted,           // called off while waiting for the reply
    // Stopped between two logo frames, because the program was asked to stop (a signal);
    // `frame` is the first frame not sent.
    Interrupted,
    // The machine number box stopped holding a byte while the logo went out.
    AddressNotAByte,

    // The logo text file; `subject` is its path as the user sees it.
    LogoNotChosen, // the path is empty
    LogoMissing,
    LogoIsFolder,
    LogoNotReadable,
    LogoIsNamedPipe,
    LogoIsDevice,
    LogoIsSpecialFile, // neither a regular file nor a pipe or a device
    LogoOpenFailed,    // `reason`
    // The file ended before the logo was complete; `line` is the first line missing.
    LogoTooShort,
    LogoLineTooLong, // `line`; `limit`: the kilobytes a line may have
    LogoReadFailed,  // `line`, `reason`
    LogoNotOpen,     // a piece asked for before the file was opened
    LogoAllRead,     // a piece asked for after the last one
};

// What came for a frame besides a reply, when no reply came whole: never "no answer" when bytes
// came.
enum class LineHeard {
    Nothing,
    Echo,      // only the frame given back, as a two-wire RS-485 adapter does
    TooSoon,   // bytes sooner than the line could have carried the frame to the terminal
    PartReply, // the start of a reply, not all of it
    LeftOver,  // bytes still on their way from an earlier frame
};

// A failure as data: the channels, the link and the logo file reader return it, callers tell
// failures apart by its kind, and only the status-message catalogue puts it into words
// (messages::describe), in the window's terms or the command line's.
struct Failure
{
    FailureKind kind;
    QString subject; // the port, address, box text or file the failure is about
    QString reason;  // the system's own words for it, or the device server's notice
    int frame = 0;
    int line = 0;
    int limit = 0;
    QStringList machinePorts;
    // For a frame that got no reply: what came instead.
    LineHeard heard = LineHeard::Nothing;

    Failure(FailureKind kind, QString subject = {}, QString reason = {})
        : kind(kind)
        , subject(std::move(subject))
        , reason(std::move(reason))
    {}

    friend bool operator==(const Failure &, const Failure &) = default;
};

// How an operation on a terminal ended: taken by the terminal, or failed.
struct Outcome
{
    // What the terminal's taking of the operation is called.
    enum class Done {
        Set,        // settings, a new machine number or a serial number taken
        Read,       // the serial number read
        Downloaded, // all logo frames acknowledged
    };

    Done done = Done::Set; // when there is no failure
    std::optional<Failure> failure;

    [[nodiscard]] bool succeeded() const { return !failure; }

    friend bool operator==(const Outcome &, const Outcome &) = default;
};

} // namespace vardeck
