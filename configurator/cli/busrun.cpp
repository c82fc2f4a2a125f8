/*
 * Carries out one parsed request and turns what happened into an exit status. runBusRequest()
 * prints the warnings and serves the port list and the log report first; for the other actions it
 * checks the operation log and starts catching signals before anything is sent. A roster then goes
 * to runFleet(), and other requests go through BusRun, whose single TerminalLink serves the
 * machines one after another. Signals are polled between machines, so no further machine is begun
 * once one has arrived. Results go to the output stream, and the reasons for stopping early go to
 * the error stream.
 */
#include "busrun.h"
#include "clitext.h"

#include "fleetrun.h"
#include "interruption.h"
#include "logcheck.h"
#include "logreport.h"
#include "portlisting.h"
#include "terminaloutcome.h"
#include "terminalwork.h"

#include <commandexchange.h>
#include <commands.h>
#include <inputfields.h>
#include <logodownload.h>
#include <logofile.h>
#include <protocol.h>
#include <statusmessages.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int ExitAllAnswered = 0;
constexpr int ExitSomeFailed = 1;
constexpr double NanosecondsPerSecond = 1e9;

using Action = BusRequest::Action;

double secondsSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / NanosecondsPerSecond;
}

// Progress as frames n/32 on one line, only for a person watching a terminal.
class LogoProgress
{
public:
    LogoProgress()
        : m_shown(::isatty(STDERR_FILENO) == 1)
    {}

    void show(quint8 machine, int piecesBegun)
    {
        // When standard error is a file or a pipe nothing is written, so no carriage returns or
        // escape sequences end up in it.
        if (!m_shown)
            return;
        // piecesBegun counts from zero, so the first call, with 0, shows frame 1.
        const QString text = VardeckCli::tr("%1: frame %2/%3")
                                 .arg(machine)
                                 .arg(piecesBegun + 1)
                                 .arg(vardeck::LogoPieceCount);
        // The carriage return without a newline makes each text overwrite the one before it, and
        // leaves the cursor on that line until end() is called.
        std::fputs(("\r" + text.toLocal8Bit()).constData(), stderr);
        m_onScreen = true;
    }

    // Clears the progress line, if one is shown.
    void end()
    {
        // Goes back to the first column and erases to the end of the line, so that the next output
        // starts on an empty line.
        if (m_onScreen)
            std::fputs("\r\033[K", stderr);
        m_onScreen = false;
    }

private:
    bool m_shown;
    bool m_onScreen = false;
};

class BusRun
{
public:
    BusRun(const BusRequest &request, QTextStream &out, QTextStream &err)
        : m_request(request)
        , m_out(out)
        , m_err(err)
    {
        // The notice captures this, so a BusRun must stay where it was built. The port name is
        // read when the notice fires, because the link has no port yet at this point.
        m_link.setSettleNotice([this] {
            m_err << "vardeck-cli: "
                  << vardeck::messages::waitingForLine(m_link.port().displayName()) << Qt::endl;
        });
    }

    int run();

private:
    int runEach();
    int renumber();
    int scan();
    void printScanSummary(const QList<quint8> &answered, const QList<quint8> &silent,
                          const QList<quint8> &notTried);

    const BusRequest &m_request;
    QTextStream &m_out;
    QTextStream &m_err;
    vardeck::TerminalLink m_link;
};

// Works the machines in the order given and stops at the first trouble that concerns the whole
// line: a port that does not open, a lost line or a signal. A terminal that merely fails to answer
// does not stop the loop.
int BusRun::runEach()
{
    QString unreadable;
    // Checked once before the loop, so an unreadable logo file ends the run before any terminal is
    // touched.
    if (m_request.action == Action::Logo && !logoFileReadable(m_request, &unreadable)) {
        m_err << "vardeck-cli: " << unreadable << Qt::endl;
        return ExitSomeFailed;
    }
    LogoProgress progress;
    const LogoProgressShown showProgress = [&progress](quint8 machine, int piecesBegun) {
        progress.show(machine, piecesBegun);
    };
    QList<TerminalOutcome> outcomes; // of the terminals tried
    qsizetype turns = 0;             // terminals whose turn came, tried or not
    for (const quint8 machine : m_request.machines) {
        if (interruptingSignal() != 0)
            break;
        const TerminalWork work =
            workOnTerminal(m_link, m_request, m_request.port, machine, showProgress);
        // Must come before any outcome is printed, or the outcome would be appended to the
        // progress text.
        progress.end();
        if (!work.tried) {
            // The port did not open: no terminal on it can be reached, this one included. Why is
            // said on standard error, since the terminal has no outcome of its own.
            printOutcome(m_err, m_err, work.outcome, false);
            // turns has not been raised for this machine, so it is counted too: with 5 machines
            // and a failure at the third, turns is 2 and the text speaks of 3.
            m_err << "vardeck-cli: " << portNotOpenedText(m_request.machines.size() - turns)
                  << Qt::endl;
            break;
        }
        ++turns;
        outcomes << work.outcome;
        printOutcome(m_out, m_err, outcomes.constLast(), m_request.json);
        // Here the machine was tried and turns already includes it. With 5 machines and the line
        // lost at the third, its outcome is printed and 2 are reported as left; after the last
        // machine there is nothing to add.
        if (work.lineLost) {
            // The line went away: the others cannot be reached either.
            if (turns < m_request.machines.size())
                m_err << "vardeck-cli: " << lineFailedText(m_request.machines.size() - turns)
                      << Qt::endl;
            break;
        }
    }
    // Read once after the loop, so that the message and the exit status agree. A signal that came
    // during the last machine still counts, with 0 machines left.
    const int signal = interruptingSignal();
    if (signal != 0)
        m_err << "vardeck-cli: " << interruptedText(signal, m_request.machines.size() - turns)
              << Qt::endl;
    if (m_request.machines.size() > 1)
        printSummary(m_out, outcomes, untriedFrom(m_request.machines, turns), m_request.json);
    if (signal != 0)
        return interruptedExitStatus(signal);
    // The sizes are compared because std::all_of is true for an empty or shortened list: if the
    // port never opened, outcomes is empty and would otherwise pass as success.
    const bool allAnswered = outcomes.size() == m_request.machines.size() &&
                             std::all_of(outcomes.begin(), outcomes.end(),
                                         [](const TerminalOutcome &o) { return o.answered; });
    return allAnswered ? ExitAllAnswered : ExitSomeFailed;
}

// Sends a single command that carries only the new number, so the machines list is not used and
// the outcome is shown under the new number.
int BusRun::renumber()
{
    QElapsedTimer clock;
    clock.start();
    const vardeck::CommandResult result = vardeck::runCommand(
        m_link, m_request.port, vardeck::renumberCommand(m_request.newMachineNumber));
    const TerminalOutcome outcome =
        terminalOutcome(QString::number(m_request.newMachineNumber), result.acknowledged(),
                        cliMessage(result.outcome), secondsSince(clock));
    printOutcome(m_out, m_err, outcome, m_request.json);
    // A signal decides the exit status even when the terminal acknowledged; the printed outcome
    // still tells which it was.
    if (const int signal = interruptingSignal(); signal != 0)
        return interruptedExitStatus(signal);
    return outcome.answered ? ExitAllAnswered : ExitSomeFailed;
}

// One opening of the port for the whole scan: after a number that does not answer, a new
// opening would first wait for the line to be quiet, which would make a quick inventory slow.
// A late answer from an earlier number cannot pass for a later one: each exchange drops what is
// left before its address byte, and what arrives before its frame can have reached a terminal,
// with the bytes that follow without a pause.
int BusRun::scan()
{
    m_link.setReplyTimeLimit(m_request.scanWait);
    if (const std::optional<vardeck::Failure> openFailure = m_link.open(m_request.port)) {
        m_err << "vardeck-cli: " << cliMessage(*openFailure).fullText() << Qt::endl;
        m_err << "vardeck-cli: " << portNotOpenedText(m_request.machines.size()) << Qt::endl;
        // The summary is printed even when nothing was tried, with all machines under not tried,
        // so a JSON reader gets its closing object here too.
        printScanSummary({}, {}, m_request.machines);
        return ExitSomeFailed;
    }
    QList<quint8> answered;
    QList<quint8> silent;
    QList<quint8> notTried;
    for (qsizetype index = 0; index < m_request.machines.size(); ++index) {
        if (interruptingSignal() != 0) {
            // The machine at index has not been asked yet, so it belongs to the untried ones.
            notTried = untriedFrom(m_request.machines, index);
            break;
        }
        const quint8 machine = m_request.machines[index];
        // Made anew for each number, so the time reported is that of one exchange and not of the
        // scan so far.
        const vardeck::OperationClock started;
        // The probe is an ordinary serial number read, so one exchange both finds the terminal and
        // yields its serial number. Only the operation is changed, to mark it as part of a scan.
        vardeck::Command command = vardeck::serialReadCommand(machine);
        command.operation = vardeck::Operation::Scan;
        const vardeck::CommandResult frame = vardeck::exchangeOnOpenLink(m_link, command, started);
        // This number was asked, so it counts as silent and the untried ones start after it: with
        // machines 1 to 5 and the link lost at 3, silent gains 3, and 4 and 5 are not tried.
        if (frame.frame == vardeck::FrameOutcome::LinkLost) {
            m_err << "vardeck-cli: " << cliMessage(frame.outcome).fullText() << Qt::endl;
            silent << machine;
            notTried = untriedFrom(m_request.machines, index + 1);
            break;
        }
        // Whatever is not an acknowledgement lands here, not just a missing reply. No line is
        // printed for such a number, as gaps are normal in a scan.
        if (!frame.acknowledged()) {
            silent << machine;
            continue;
        }
        answered << machine;
        const TerminalOutcome outcome =
            terminalOutcome(QString::number(machine), true, cliMessage(frame.outcome),
                            double(started.clock.nsecsElapsed()) / NanosecondsPerSecond,
                            vardeck::serialNumberText(vardeck::serialNumberOfReply(frame.reply)));
        // Printed as each answer arrives. In the text form the quint8 is promoted to int, so the
        // stream writes a number and not a character.
        if (m_request.json)
            printOutcome(m_out, m_err, outcome, true);
        else
            m_out << machine << ' ' << outcome.serialNumber << Qt::endl;
    }
    m_link.close();
    const int signal = interruptingSignal();
    if (signal != 0)
        m_err << "vardeck-cli: " << interruptedText(signal, notTried.size()) << Qt::endl;
    printScanSummary(answered, silent, notTried);
    if (signal != 0)
        return interruptedExitStatus(signal);
    // Silent numbers do not fail a scan: one answer among 32 numbers gives 0. It fails when none
    // answered or when some were never asked.
    return answered.isEmpty() || !notTried.isEmpty() ? ExitSomeFailed : ExitAllAnswered;
}

void BusRun::printScanSummary(const QList<quint8> &answered, const QList<quint8> &silent,
                              const QList<quint8> &notTried)
{
    if (m_request.json) {
        const auto array = [](const QList<quint8> &machines) {
            QJsonArray values;
            for (const quint8 machine : machines)
                values.append(int(machine));
            return values;
        };
        m_out << QJsonDocument(QJsonObject{{QStringLiteral("answered"), array(answered)},
                                           {QStringLiteral("notAnswered"), array(silent)},
                                           {QStringLiteral("notTried"), array(notTried)}})
                     .toJson(QJsonDocument::Compact)
              << Qt::endl;
        return;
    }
    m_out << VardeckCli::tr("%1 of %2 machine numbers answered")
                 .arg(answered.size())
                 .arg(m_request.machines.size());
    // The silent numbers are not listed in the text form. With machines 1 to 5, answers from 1 and
    // 2 and the link lost at 3, the line reads "2 of 5 machine numbers answered; 2 not tried:
    // 4,5".
    if (!notTried.isEmpty()) {
        QStringList numbers;
        for (const quint8 machine : notTried)
            numbers << QString::number(machine);
        m_out << VardeckCli::tr("; %1 not tried: %2").arg(notTried.size()).arg(numbers.join(u','));
    }
    m_out << Qt::endl;
}

int BusRun::run()
{
    // There is no default label, so a compiler that checks enum switches can point here when an
    // action is added.
    switch (m_request.action) {
    case Action::ListPorts:
        printSerialPorts(m_out, m_request.json);
        return ExitAllAnswered;
    case Action::Log:
        return printOperationLog(m_request.logQuery, m_request.json, m_out, m_err);
    case Action::Renumber:
        return renumber();
    case Action::Scan:
        return scan();
    case Action::Settings:
    case Action::SerialRead:
    case Action::SerialWrite:
    case Action::Logo:
        break;
    }
    return runEach();
}

} // namespace

int runBusRequest(const BusRequest &request, QTextStream &out, QTextStream &err)
{
    for (const QString &warning : request.warnings)
        err << "vardeck-cli: " << warning << Qt::endl;
    // These two send no command, so they return before the log check: an operation log that cannot
    // be written does not stop them.
    if (request.action == Action::ListPorts || request.action == Action::Log)
        return BusRun(request, out, err).run();
    if (!logReadyForRun(request.requireLog, err))
        return ExitSomeFailed;
    // Has to precede both kinds of run, since their loops learn of a signal only by polling
    // interruptingSignal().
    catchInterruptions();
    if (!request.roster.isEmpty())
        return runFleet(request, out, err);
    return BusRun(request, out, err).run();
}
