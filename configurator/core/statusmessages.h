#pragma once

#include "failure.h"
#include "operationlogfile.h"
#include "statusmessage.h"

#include <QString>

// Every message the configurator writes to its status line, besides the logo file path: the one
// place where outcomes and failures are put into words. Each brief fits the line with its subject
// shortened; the detail says what happened and what to do.
namespace vardeck::messages {

// Where the user names the port, the machine number and the logo file: the window's boxes and
// buttons, or vardeck-cli's options and arguments. Each program asks for its own.
enum class Wording { Window, CommandLine };

// What the window shows as the outcome of an operation.
inline const QString SetOk = QString::fromUtf8(QT_TRANSLATE_NOOP("Outcome", "设置成功！"));
inline const QString CommOk = QString::fromUtf8(QT_TRANSLATE_NOOP("Outcome", "通讯成功！"));
inline const QString CommFailed = QString::fromUtf8(QT_TRANSLATE_NOOP("Outcome", "通讯失败！"));
inline const QString CommInterrupted =
    QString::fromUtf8(QT_TRANSLATE_NOOP("Outcome", "通讯中断！"));
inline const QString DownloadDone = QString::fromUtf8(QT_TRANSLATE_NOOP("Outcome", "下载完成！"));
// What the operation log records, in place of the status line's text, for an operation stopped
// after a frame went out and before its end: by a signal, or by the window closing.
inline const QString InterruptedLogText =
    QStringLiteral(QT_TRANSLATE_NOOP("Outcome", "interrupted"));

// The messages speak the program's language: the window's Chinese unless a translation is
// loaded, as vardeck-cli loads one for the locale. The outcome texts above stay as the
// window shows them in each message's brief, so that the operation log records the same words
// whichever language the program speaks; this is one of them, or any other text, as the program
// says it.
[[nodiscard]] QString spokenOutcome(const QString &text);

[[nodiscard]] StatusMessage describe(const Failure &failure, Wording wording);
[[nodiscard]] StatusMessage describe(const Outcome &outcome, Wording wording);

// The outcome as the operation log records it: the status line's text. An outcome logged comes
// after a frame went out, and its line is the same in both wordings.
[[nodiscard]] QString logText(const Outcome &outcome);

// A byte box (machine number, delays) whose text is not a whole number from 0 to 255.
[[nodiscard]] StatusMessage notAByte(const QString &boxName);

// What a message adds in the window when the logo file is missing.
inline const QString ChooseWithOpenFileAdvice = QStringLiteral("请点击“打开文件”选择LOGO文件。");

// Why the operation log cannot be opened or written, to follow its path.
[[nodiscard]] QString logFailureReason(const LogFailure &failure);
// The operation log could not be written; the operation went on without it.
[[nodiscard]] QString operationLogNotWritten(const LogFailure &failure);

// Said before an opening waits for its line to settle after an earlier frame went unanswered.
[[nodiscard]] QString waitingForLine(const QString &port);

// The logo file path shown by itself (after a choice, or a click on the boot picture box).
[[nodiscard]] StatusMessage logoPath(const QString &path);

} // namespace vardeck::messages
