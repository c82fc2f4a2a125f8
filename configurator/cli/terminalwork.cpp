#include "terminalwork.h"

#include <commandexchange.h>
#include <commands.h>
#include <inputfields.h>
#include <logodownload.h>
#include <logofile.h>

#include <QElapsedTimer>

namespace {

constexpr double NanosecondsPerSecond = 1e9;

using Action = BusRequest::Action;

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
    TerminalWork work{terminalOutcome(QString::number(machine), result.acknowledged(),
                                      result.message, secondsSince(clock)),
                      result.outcome == vardeck::FrameOutcome::LinkLost};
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
    const vardeck::LogoDownloadHooks hooks{
        [machine] { return std::optional<quint8>(machine); },
        [&progress, machine](int piecesBegun) {
            if (progress)
                progress(machine, piecesBegun);
        },
    };
    const vardeck::LogoDownloadResult result = vardeck::downloadLogo(link, port, logoPath, hooks);
    return {terminalOutcome(QString::number(machine), result.complete, result.message,
                            secondsSince(clock)),
            result.lineFailed};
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
        const QString text = request.serialText;
        return commandOn(link, port, machine,
                         vardeck::serialWriteCommand(machine, [text] { return text; }), false);
    }
    case Action::Logo:
        return logoOn(link, port, machine, request.logoPath, progress);
    case Action::Renumber:
    case Action::Scan:
    case Action::ListPorts:
    case Action::Log:
        break;
    }
    return {};
}

bool logoFileReadable(const BusRequest &request, QString *why)
{
    vardeck::LogoFileReader reader;
    if (reader.open(request.logoPath))
        return true;
    *why = reader.errorText();
    return false;
}
