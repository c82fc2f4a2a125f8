/*
 * Turns the result of an operation into the words the user sees. A failure is mapped by its kind
 * to one text function, which gets just the fields that its message needs, and a success is mapped
 * to one of the fixed outcome texts. The log text is taken from that same mapping, except for
 * operations that were stopped, so the log and the status line agree. Nothing here keeps state:
 * each call depends on its arguments and on the translation loaded at that moment.
 */
#include "statusmessages.h"

#include "statusmessagetexts.h"

namespace vardeck::messages {

// Every kind has its words here, in the wording asked for.
StatusMessage describe(const Failure &f, Wording wording)
{
    // Logo frames count from 1, so frame 0 selects the general text: NoReply with frame 3 becomes
    // logoNoReply(3, ...), with frame 0 noReply(...).
    const bool inLogo = f.frame > 0;
    switch (f.kind) {
    case FailureKind::NoPortGiven:
        return noPortGiven(wording);
    case FailureKind::PortNumberZero:
        return portNumberZero(wording);
    case FailureKind::NetworkSchemeUnknown:
        return networkSchemeUnknown(f.subject);
    case FailureKind::NetworkAddressMalformed:
        return networkAddressMalformed(f.subject);
    case FailureKind::NetworkPortMissing:
        return networkPortMissing(f.subject);
    case FailureKind::NetworkIpv6NeedsBrackets:
        return networkIpv6NeedsBrackets(f.subject);
    case FailureKind::NetworkPortNumberInvalid:
        return networkPortNumberInvalid(f.subject);
    case FailureKind::PortNotFound:
        return portNotFound(wording, f.subject, f.machinePorts);
    case FailureKind::PortNoPermission:
        return portNoPermission(f.subject);
    case FailureKind::PortBusy:
        return portBusy(f.subject);
    case FailureKind::PortOpenFailed:
        return portOpenFailed(f.subject, f.reason);
    case FailureKind::HostNotFound:
        return hostNotFound(f.subject);
    case FailureKind::ConnectionRefused:
        return connectionRefused(f.subject);
    case FailureKind::HostNoAnswer:
        // The limit is in seconds here and for LineSettingsUnconfirmed, but in kilobytes for
        // LogoLineTooLong.
        return hostNoAnswer(f.subject, f.limit);
    case FailureKind::ConnectionFailed:
        return connectionFailed(f.subject, f.reason);
    case FailureKind::ConnectionDroppedAtStart:
        return connectionDroppedAtStart(f.subject);
    case FailureKind::LineSettingsRefused:
        return lineSettingsRefused(f.subject);
    case FailureKind::LineSettingsUnconfirmed:
        return lineSettingsUnconfirmed(f.subject, f.limit);
    case FailureKind::BinaryRefused:
        return binaryRefused(f.subject);
    case FailureKind::ServerNotice:
        return deviceServerText(f.subject, f.reason);
    case FailureKind::LineNeverQuiet:
        return lineNeverQuiet(f.subject);
    case FailureKind::Cancelled:
        return cancelled();
    case FailureKind::NoReply:
        return inLogo ? logoNoReply(f.frame, f.heard) : noReply(wording, true, f.heard);
    case FailureKind::NoReplyToRenumbering:
        // False because every terminal answers the renumbering address, so advice to check the
        // machine number would mislead.
        return noReply(wording, false, f.heard);
    case FailureKind::WrongReply:
        return inLogo ? logoWrongReply(f.frame) : wrongReply();
    case FailureKind::SerialLineLost:
        return inLogo ? logoLinkLost(f.frame) : linkLost();
    case FailureKind::ConnectionDropped:
        return inLogo ? logoConnectionDropped(f.frame, f.subject) : connectionDropped(f.subject);
    case FailureKind::AddressNotAByte:
        return logoAddressNotAByte(f.frame);
    case FailureKind::LogoNotChosen:
        return logoNotChosen(wording);
    case FailureKind::LogoMissing:
        return logoMissing(wording, f.subject);
    case FailureKind::LogoIsFolder:
        return logoIsFolder(wording, f.subject);
    case FailureKind::LogoNotReadable:
        return logoNotReadable(wording, f.subject);
    case FailureKind::LogoIsNamedPipe:
        // The kind is translated here, since it is inserted as a word into a sentence that all
        // three cases share.
        return logoNotRegularFile(wording, f.subject, Text::tr("命名管道"));
    case FailureKind::LogoIsDevice:
        return logoNotRegularFile(wording, f.subject, Text::tr("设备"));
    case FailureKind::LogoIsSpecialFile:
        return logoNotRegularFile(wording, f.subject, Text::tr("特殊文件"));
    case FailureKind::LogoOpenFailed:
        return logoOpenFailed(wording, f.subject, f.reason);
    case FailureKind::LogoTooShort:
        return logoTooShort(f.subject, f.line - 1);
    case FailureKind::LogoLineTooLong:
        return logoLineTooLong(wording, f.subject, f.line, f.limit);
    case FailureKind::LogoReadFailed:
        return logoReadFailed(f.subject, f.line, f.reason);
    case FailureKind::LogoNotOpen:
        return logoNotOpen(f.subject);
    case FailureKind::LogoAllRead:
        return logoAllRead(f.subject);
    case FailureKind::Interrupted:
        return logoInterrupted(f.frame);
    case FailureKind::Aborted: // while waiting for the reply
        break;
    }
    // Reached for Aborted, which has no detail to add. The switch has no default, so a compiler
    // can warn when a new kind lacks its case.
    return CommFailed;
}

// A failure takes precedence: `done` counts only when there is none. The success texts convert to
// a message with a brief alone, so fullText() falls back to the line.
StatusMessage describe(const Outcome &outcome, Wording wording)
{
    if (outcome.failure)
        return describe(*outcome.failure, wording);
    switch (outcome.done) {
    case Outcome::Done::Set:
        return SetOk;
    case Outcome::Done::Read:
        return CommOk;
    case Outcome::Done::Downloaded:
        return DownloadDone;
    }
    // Needed because an enum can hold a value outside its enumerators; all the named ones have
    // returned above.
    return SetOk;
}

QString logText(const Outcome &outcome)
{
    // What the terminal made of the last frame is not known, so no outcome of the status line
    // fits.
    if (outcome.failure && (outcome.failure->kind == FailureKind::Interrupted ||
                            outcome.failure->kind == FailureKind::Aborted))
        return InterruptedLogText;
    // line() puts the full subject into the brief and leaves out the detail, which keeps the entry
    // to the short text.
    return describe(outcome, Wording::Window).line();
}

QString spokenOutcome(const QString &text)
{
    // The context must match the one in the QT_TRANSLATE_NOOP marks of the outcome texts. Text
    // without a translation comes back unchanged, so any string may be passed.
    return QCoreApplication::translate("Outcome", text.toUtf8().constData());
}

// Only words the message; the caller has already judged the box's text.
StatusMessage notAByte(const QString &boxName)
{
    return Text::tr("%1必须是 0 到 255 之间的整数。").arg(boxName);
}

StatusMessage logoPath(const QString &path)
{
    // The path goes in as the subject, not into the brief, so the window can shorten it in the
    // middle. As the brief is never empty, isEmpty() is false even for an empty path.
    return {QStringLiteral("%1"), path, {}};
}

} // namespace vardeck::messages
