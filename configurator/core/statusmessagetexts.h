#pragma once

#include "protocol.h"
#include "statusmessages.h"

#include <QCoreApplication>
#include <QStringList>

// The texts of the status-message catalogue, one function a message, for messages::describe():
// only the catalogue's own files include this. Texts that name a control of the window take the
// wording, and have one for the command line beside it.
namespace vardeck::messages {

// The texts are the window's own, and the window loads no translation of them; vardeck-cli
// speaks them in the locale's language through the programs' translation.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(StatusMessages)
};

inline QString worded(Wording wording, const QString &window, const QString &commandLine)
{
    return wording == Wording::Window ? window : commandLine;
}

inline QString lines(const QStringList &items)
{
    return items.join(u'\n');
}

// The port box (linkmessages.cpp); `text` is the box's text.
[[nodiscard]] StatusMessage noPortGiven(Wording wording);
[[nodiscard]] StatusMessage portNumberZero(Wording wording);
[[nodiscard]] StatusMessage networkSchemeUnknown(const QString &text);
[[nodiscard]] StatusMessage networkAddressMalformed(const QString &text);
[[nodiscard]] StatusMessage networkPortMissing(const QString &text);
[[nodiscard]] StatusMessage networkIpv6NeedsBrackets(const QString &text);
[[nodiscard]] StatusMessage networkPortNumberInvalid(const QString &text);

// Opening a local port; `path` is the device as the system names it.
[[nodiscard]] StatusMessage portNotFound(Wording wording, const QString &path,
                                         const QStringList &machinePorts);
[[nodiscard]] StatusMessage portNoPermission(const QString &path);
[[nodiscard]] StatusMessage portBusy(const QString &path);
[[nodiscard]] StatusMessage portOpenFailed(const QString &path, const QString &reason);

// Connecting to a serial device server; `name` is the port as "tcp://host:port".
[[nodiscard]] StatusMessage hostNotFound(const QString &name);
[[nodiscard]] StatusMessage connectionRefused(const QString &name);
[[nodiscard]] StatusMessage hostNoAnswer(const QString &name, int seconds);
[[nodiscard]] StatusMessage connectionFailed(const QString &name, const QString &reason);
[[nodiscard]] StatusMessage connectionDroppedAtStart(const QString &name);
[[nodiscard]] StatusMessage lineSettingsRefused(const QString &name);
[[nodiscard]] StatusMessage lineSettingsUnconfirmed(const QString &name, int seconds);
[[nodiscard]] StatusMessage binaryRefused(const QString &name);
[[nodiscard]] StatusMessage deviceServerText(const QString &name, const QString &text);

[[nodiscard]] StatusMessage lineNeverQuiet(const QString &path);
[[nodiscard]] StatusMessage cancelled();

// The exchange: the outcome text stays as the line shows it, the detail says what happened.
// `checkMachineNumber` is false for a command sent under the renumbering address, which every
// terminal answers.
[[nodiscard]] StatusMessage noReply(Wording wording, bool checkMachineNumber, LineHeard heard);
[[nodiscard]] StatusMessage wrongReply();
[[nodiscard]] StatusMessage linkLost();
[[nodiscard]] StatusMessage connectionDropped(const QString &name);
// The same for logo frame `frameNumber` (counted from 1), after which the download stops.
[[nodiscard]] StatusMessage logoNoReply(int frameNumber, LineHeard heard);
[[nodiscard]] StatusMessage logoWrongReply(int frameNumber);
[[nodiscard]] StatusMessage logoLinkLost(int frameNumber);
[[nodiscard]] StatusMessage logoConnectionDropped(int frameNumber, const QString &name);
[[nodiscard]] StatusMessage logoAddressNotAByte(int frameNumber);
// Stopped before frame `frameNumber` (logmessages.cpp).
[[nodiscard]] StatusMessage logoInterrupted(int frameNumber);

// The logo text file (logofilemessages.cpp); `path` as the user sees it.
[[nodiscard]] StatusMessage logoNotChosen(Wording wording);
[[nodiscard]] StatusMessage logoMissing(Wording wording, const QString &path);
[[nodiscard]] StatusMessage logoIsFolder(Wording wording, const QString &path);
[[nodiscard]] StatusMessage logoNotReadable(Wording wording, const QString &path);
// A named pipe, a device or another file that is not a regular one; `kind` names which.
[[nodiscard]] StatusMessage logoNotRegularFile(Wording wording, const QString &path,
                                               const QString &kind);
[[nodiscard]] StatusMessage logoOpenFailed(Wording wording, const QString &path,
                                           const QString &reason);
// The file ended after `linesRead` lines, before the logo was complete.
[[nodiscard]] StatusMessage logoTooShort(const QString &path, int linesRead);
// Line `lineNumber` is longer than `limitKb` kilobytes: no logo file holds such a line.
[[nodiscard]] StatusMessage logoLineTooLong(Wording wording, const QString &path, int lineNumber,
                                            int limitKb);
[[nodiscard]] StatusMessage logoReadFailed(const QString &path, int lineNumber,
                                           const QString &reason);
[[nodiscard]] StatusMessage logoNotOpen(const QString &path);
[[nodiscard]] StatusMessage logoAllRead(const QString &path);

} // namespace vardeck::messages
