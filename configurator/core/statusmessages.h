#pragma once

#include "protocol.h"
#include "statusmessage.h"

#include <QStringList>

// Every message the configurator writes to its status line, besides the plain outcome texts of
// protocol.h and the logo file path. Each brief fits the line with its subject shortened; the
// detail says what happened and what to do.
namespace vardeck::messages {

// Where the user names the port, the machine number and the logo file: the window's boxes and
// buttons, or vardeck-cli's options and arguments. Messages use the window's words unless the
// program chooses otherwise once at its start, before any message is made.
enum class Wording { Window, CommandLine };
void useWording(Wording wording);

// The messages speak the program's language: the window's Chinese unless a translation is
// loaded, as vardeck-cli loads one for the locale. The outcome texts of protocol.h stay as the
// window shows them in each message's brief, so that the operation log records the same words
// whichever language the program speaks; this is one of them, or any other text, as the program
// says it.
[[nodiscard]] QString spokenOutcome(const QString &text);

// The port box.
[[nodiscard]] StatusMessage noPortGiven();
[[nodiscard]] StatusMessage portNumberZero();

// Opening the port; `path` is the device as the system names it.
[[nodiscard]] StatusMessage portNotFound(const QString &path, const QStringList &machinePorts);
[[nodiscard]] StatusMessage portNoPermission(const QString &path);
[[nodiscard]] StatusMessage portBusy(const QString &path);
[[nodiscard]] StatusMessage portOpenFailed(const QString &path, const QString &reason);
// A network port in the port box that is not written as tcp://HOST:PORT or rfc2217://HOST:PORT;
// `text` is the box's text.
[[nodiscard]] StatusMessage networkSchemeUnknown(const QString &text);
[[nodiscard]] StatusMessage networkAddressMalformed(const QString &text);
[[nodiscard]] StatusMessage networkPortMissing(const QString &text);
[[nodiscard]] StatusMessage networkIpv6NeedsBrackets(const QString &text);
[[nodiscard]] StatusMessage networkPortNumberInvalid(const QString &text);

// Connecting to a serial device server; `name` is the port as "tcp://host:port".
[[nodiscard]] StatusMessage hostNotFound(const QString &name);
[[nodiscard]] StatusMessage connectionRefused(const QString &name);
[[nodiscard]] StatusMessage hostNoAnswer(const QString &name, int seconds);
[[nodiscard]] StatusMessage connectionFailed(const QString &name, const QString &reason);
// The server closed the connection before the first frame went out.
[[nodiscard]] StatusMessage connectionDroppedAtStart(const QString &name);
// The server refused the COM port option or a line setting, or did not confirm them in time.
[[nodiscard]] StatusMessage lineSettingsRefused(const QString &name);
[[nodiscard]] StatusMessage lineSettingsUnconfirmed(const QString &name, int seconds);
// The server sent a line of text of its own instead of the terminal's reply, such as its notice
// that it cannot open its serial device; `text` is that line.
[[nodiscard]] StatusMessage deviceServerText(const QString &name, const QString &text);
// The server refused to pass the line's bytes in telnet's binary mode.
[[nodiscard]] StatusMessage binaryRefused(const QString &name);

// Bytes kept arriving on the opened port, so no frame was sent.
[[nodiscard]] StatusMessage lineNeverQuiet(const QString &path);
// The operation was called off before anything was sent (the window is closing).
[[nodiscard]] StatusMessage cancelled();

// A byte box (machine number, delays) whose text is not a whole number from 0 to 255.
[[nodiscard]] StatusMessage notAByte(const QString &boxName);
// The machine number box stopped holding a byte while the logo went out.
[[nodiscard]] StatusMessage logoAddressNotAByte(int frameNumber);

// The exchange: the outcome text stays as the line shows it, the detail says what happened.
// `checkMachineNumber` is false for a command sent under the renumbering address, which every
// terminal answers.
[[nodiscard]] StatusMessage noReply(bool checkMachineNumber = true);
[[nodiscard]] StatusMessage wrongReply();
[[nodiscard]] StatusMessage linkLost();
// The network connection dropped during the operation.
[[nodiscard]] StatusMessage connectionDropped(const QString &name);
// The same for logo frame `frameNumber` (counted from 1), after which the download stops.
[[nodiscard]] StatusMessage logoNoReply(int frameNumber);
[[nodiscard]] StatusMessage logoWrongReply(int frameNumber);
[[nodiscard]] StatusMessage logoLinkLost(int frameNumber);
[[nodiscard]] StatusMessage logoConnectionDropped(int frameNumber, const QString &name);

// What a message adds in the window when the logo file is missing.
inline const QString ChooseWithOpenFileAdvice = QStringLiteral("请点击“打开文件”选择LOGO文件。");

// The logo text file; `path` as the user sees it.
[[nodiscard]] StatusMessage logoNotChosen();
[[nodiscard]] StatusMessage logoMissing(const QString &path);
[[nodiscard]] StatusMessage logoIsFolder(const QString &path);
[[nodiscard]] StatusMessage logoNotReadable(const QString &path);
// A named pipe, a device or another file that is not a regular one; `kind` names which.
[[nodiscard]] StatusMessage logoNotRegularFile(const QString &path, const QString &kind);
[[nodiscard]] StatusMessage logoOpenFailed(const QString &path, const QString &reason);
// The file ended after `linesRead` lines, before the logo was complete.
[[nodiscard]] StatusMessage logoTooShort(const QString &path, int linesRead);
// Line `lineNumber` is longer than `limitKb` kilobytes: no logo file holds such a line.
[[nodiscard]] StatusMessage logoLineTooLong(const QString &path, int lineNumber, int limitKb);
[[nodiscard]] StatusMessage logoReadFailed(const QString &path, int lineNumber,
                                           const QString &reason);

// The operation log at `path` could not be written; the operation went on without it.
[[nodiscard]] QString operationLogNotWritten(const QString &path, const QString &reason);

// The logo file path shown by itself (after a choice, or a click on the boot picture box).
[[nodiscard]] StatusMessage logoPath(const QString &path);

} // namespace vardeck::messages
