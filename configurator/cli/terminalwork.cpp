/*
 * Carries out a request on one terminal over the link it is given, and returns the outcome
 * together with whether the line failed and whether anything was sent. workOnTerminal turns the
 * action into a command for commandOn, a single exchange, or into a logo download for logoOn,
 * which asks for an interrupting signal as it goes. logoFileReadable belongs before the first
 * terminal of a logo run, as its messages say that no terminal was written.
 */
#include "terminalwork.h"
#include "clitext.h"

#include "interruption.h"

#include <commandexchange.h>
#include <commands.h>
#include <inputfields.h>
#include <logodownload.h>
#include <logofile.h>

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cctype>

namespace {

constexpr double NanosecondsPerSecond = 1e9;

using Action = BusRequest::Action;

// A logo line longer than this is refused by the reader anyway.
constexpr qint64 MaxCheckedLineBytes = 64 * 1024 + 2;

// The length test must come first, or the range below would reach past the end of a short line.
// Characters after the checked ones may be anything.
bool beginsWithLogoDigits(QByteArrayView line)
{
    if (line.size() < vardeck::LogoLineUsedChars)
        return false;
    // The cast matters: isxdigit is undefined for a negative char, which a byte above 127 can be.
    return std::all_of(line.begin(), line.begin() + vardeck::LogoLineUsedChars,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

double secondsSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / NanosecondsPerSecond;
}

TerminalWork commandOn(vardeck::TerminalLink &link, const vardeck::PortChoice &port, quint8 machine,
                       const vardeck::Command &command, bool readsSerial)
{
    QElapsedTimer clock;
    clock.start();
    const vardeck::CommandResult result = vardeck::runCommand(link, port, command);
    // Only LinkLost counts as a failure of the line. A terminal that does not acknowledge is a
    // failed outcome on a line that can still serve the next one.
    TerminalWork work{terminalOutcome(QString::number(machine), result.acknowledged(),
                                      cliMessage(result.outcome), secondsSince(clock)),
                      result.frame == vardeck::FrameOutcome::LinkLost, result.frameSent};
    // The reply is decoded only after an acknowledgement; otherwise the number stays empty and
    // printOutcome leaves it out.
    if (readsSerial && result.acknowledged())
        work.outcome.serialNumber =
            vardeck::serialNumberText(vardeck::serialNumberOfReply(result.reply));
    return work;
}

TerminalWork logoOn(vardeck::TerminalLink &link, const vardeck::PortChoice &port, quint8 machine,
                    const QString &logoPath, const LogoProgressShown &progress)
{
    QElapsedTimer clock;
    clock.start();
    // The callbacks hold `progress` by reference, which is sound because the hooks live no longer
    // than this call. An empty `progress` is allowed and skipped. The last hook makes the download
    // stop on a noted signal instead of running to its end.
    const vardeck::LogoDownloadHooks hooks{
        [machine] { return std::optional<quint8>(machine); },
        [&progress, machine](int piecesBegun) {
            if (progress)
                progress(machine, piecesBegun);
        },
        [] { return interruptingSignal() != 0; },
    };
    const vardeck::LogoDownloadResult result = vardeck::downloadLogo(link, port, logoPath, hooks);
    // A download counts as answered only when complete. One stopped before its first frame has
    // framesSent at 0 and so reports that nothing was sent.
    return {terminalOutcome(QString::number(machine), result.complete(), cliMessage(result.outcome),
                            secondsSince(clock)),
            result.lineFailed, result.framesSent > 0};
}

} // namespace

TerminalWork workOnTerminal(vardeck::TerminalLink &link, const BusRequest &request,
                            const vardeck::PortChoice &port, quint8 machine,
                            const LogoProgressShown &progress)
{
    switch (request.action) {
    case Action::Settings:
        return commandOn(link, port, machine, vardeck::settingsCommand(machine, request.settings),
                         false);
    case Action::SerialRead:
        return commandOn(link, port, machine, vardeck::serialReadCommand(machine), true);
    case Action::SerialWrite: {
        // The callback captures a copy of the text, so it does not depend on the request's
        // lifetime.
        const QString text = request.serialText;
        return commandOn(link, port, machine,
                         vardeck::serialWriteCommand(machine, [text] { return text; }), false);
    }
    case Action::Logo:
        return logoOn(link, port, machine, request.logoPath, progress);
    // These are not carried out here and give an empty result with `answered` false. Naming them
    // instead of using a default lets the compiler point out an action added later.
    case Action::Renumber:
    case Action::Scan:
    case Action::ListPorts:
    case Action::Log:
        break;
    }
    return {};
}

// Checks in two stages: the reader must accept the file, then the raw lines are examined here.
// `why` is set only when the result is false.
bool logoFileReadable(const BusRequest &request, QString *why)
{
    vardeck::LogoFileReader reader;
    if (!reader.open(request.logoPath)) {
        *why = cliMessage(*reader.failure()).fullText();
        return false;
    }
    reader.close();
    QFile file(request.logoPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return false;
    }
    // Only the first line's ends matter; a line is at most what the reader takes.
    const QByteArray start = file.read(qint64(vardeck::LogoPieceCount) * MaxCheckedLineBytes);
    int lines = 0;
    // Walks the lines in place until enough are found or the data ends. With "AB\r\nCD" the first
    // line is 0 to 2 and the next begins at 4. An empty line counts as a line and fails the digit
    // test; lines beyond LogoPieceCount are not looked at.
    for (qsizetype at = 0; lines < vardeck::LogoPieceCount && at < start.size(); ++lines) {
        qsizetype end = at;
        while (end < start.size() && start[end] != '\n' && start[end] != '\r')
            ++end;
        if (!beginsWithLogoDigits(QByteArrayView(start).sliced(at, end - at))) {
            *why = VardeckCli::tr("%1: line %2 does not begin with %3 hexadecimal digits; no "
                                  "terminal was written")
                       .arg(request.logoPath)
                       .arg(lines + 1)
                       .arg(vardeck::LogoLineUsedChars);
            return false;
        }
        // "\r\n" is one line ending, a lone '\n' or '\r' another. For a last line without an
        // ending this moves `at` past the data, which ends the loop.
        at = end + (start.mid(end, 2) == "\r\n" ? 2 : 1);
    }
    // Reached with too few lines when the data ran out first; an empty file reports 0 lines.
    if (lines < vardeck::LogoPieceCount) {
        *why = VardeckCli::tr("%1: %2 lines of the %3 a logo needs; no terminal was written")
                   .arg(request.logoPath)
                   .arg(lines)
                   .arg(vardeck::LogoPieceCount);
        return false;
    }
    return true;
}
