/*
 * Runs the simulator as a command-line program: it reads the options, starts serving on a
 * pseudo-terminal or a loopback TCP port, and prints a line for the port, the link and each
 * exchange. The main thread then only waits for SIGINT or SIGTERM, while the simulator's worker
 * thread calls the two observers that print the traffic. Bad options end it with status 2, a
 * failed start or link with 1.
 */
#include "clitext.h"
#include "simulatoroptions.h"
#include "terminalsimulator.h"

#include <programlanguage.h>

#include <QCoreApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

namespace {

void printLine(const QString &line)
{
    // Flushed line by line, since stdout is block-buffered when it goes to a pipe and a script
    // waiting for the PORT line would otherwise hang.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QString describe(const termsim::Exchange &exchange)
{
    const QString reply = !exchange.addressedToUs    ? QStringLiteral("none (not our address)")
                          : exchange.reply.isEmpty() ? QStringLiteral("none")
                                                     : termsim::toHex(exchange.reply);
    // A serial number query to machine 18 with serial 000000 prints as ADDRESS 12  FRAME 02 1F
    // REPLY 12 00 00 00.
    return QStringLiteral("ADDRESS %1  FRAME %2  REPLY %3")
        .arg(termsim::toHex(QByteArray(1, char(exchange.address))), termsim::toHex(exchange.frame),
             reply);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Installed as vardeck-terminal-sim: messages name the program as it was started.
    QCoreApplication::setApplicationName(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    attendance::loadProgramLanguage(&app);
    const QByteArray name = QCoreApplication::applicationName().toLocal8Bit();
    const termsim::OptionsResult parsed = termsim::parseSimulatorOptions(app.arguments());
    if (!parsed.options) {
        std::fputs(qPrintable(TerminalSim::tr("%1: %2 (see --help)\n")
                                  .arg(QString::fromLocal8Bit(name), parsed.error)),
                   stderr);
        return 2;
    }
    const termsim::SimulatorOptions &options = *parsed.options;

    // Blocked before the worker starts so that it inherits the mask and only sigwait() sees them.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    termsim::TerminalSimulator simulator(options.behaviour);
    int frames = 0;
    // Both observers are set before listen() or start() launches the worker, so the first frame is
    // already reported.
    simulator.setExchangeObserver([&frames, &options](const termsim::Exchange &exchange) {
        printLine(describe(exchange));
        // This count starts at 0 and grows with each exchange, in step with the simulator's own
        // frame count, so the notice belongs to the frame that closes the line.
        if (++frames == options.behaviour.hangUpAfterFrame)
            printLine(
                QStringLiteral("HANGUP the line closes after this frame; Ctrl-C ends the program"));
    });
    simulator.setDroppedByteObserver([](quint8 byte) {
        printLine(QStringLiteral("DROPPED %1 (no frame follows it)")
                      .arg(termsim::toHex(QByteArray(1, char(byte)))));
    });

    QString error;
    if (options.listenPort != 0) {
        if (!simulator.listen(options.listenPort, &error)) {
            std::fprintf(stderr, "%s: cannot listen: %s\n", name.constData(), qPrintable(error));
            return 1;
        }
        printLine(QStringLiteral("PORT tcp://127.0.0.1:%1").arg(simulator.listeningPort()));
    } else if (!simulator.start(&error)) {
        std::fprintf(stderr, "%s: cannot open a pseudo-terminal: %s\n", name.constData(),
                     qPrintable(error));
        return 1;
    } else {
        printLine(QStringLiteral("PORT %1").arg(simulator.devicePath()));
    }
    if (!options.linkPath.isEmpty()) {
        if (!simulator.linkTo(options.linkPath, &error)) {
            std::fprintf(stderr, "%s: cannot make the link: %s\n", name.constData(),
                         qPrintable(error));
            return 1;
        }
        printLine(QStringLiteral("LINK %1").arg(options.linkPath));
    }

    int signal = 0;
    sigwait(&endSignals, &signal);
    // Joins the worker and removes the link before main's locals, which the observers refer to, go
    // away.
    simulator.stop();
    return 0;
}
