// Measures the configurator's serial link against the simulated terminal on a pseudo-terminal:
// how soon the reply wait ends once the reply has arrived, how much CPU a full 1-second timeout
// wait burns, and how close a paced 9600-baud logo download comes to the line's own limit.
#include "commands.h"
#include "logodownload.h"
#include "portname.h"
#include "protocol.h"
#include "terminallink.h"
#include "terminalsimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

using namespace vardeck;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int LatencyRounds = 200;
constexpr int DownloadRounds = 3;
// 32 frames of an address byte and 20 frame bytes out, one byte back, 10 bits a byte.
constexpr double LineLimitSeconds = 32.0 * (1 + 20 + 1) * 10 / protocol::BaudRate;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool startTerminal(termsim::TerminalSimulator &terminal)
{
    QString error;
    if (terminal.start(&error))
        return true;
    std::fprintf(stderr, "simulated terminal: %s\n", qPrintable(error));
    return false;
}

void replyLatency()
{
    termsim::TerminalSimulator terminal;
    if (!startTerminal(terminal))
        return;
    std::mutex mutex;
    Clock::time_point repliedAt;
    terminal.setExchangeObserver([&](const termsim::Exchange &) {
        const std::lock_guard lock(mutex);
        repliedAt = Clock::now();
    });

    TerminalLink link;
    if (const StatusMessage failure = link.open(choosePort(terminal.devicePath()));
        !failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure.fullText()));
        return;
    }
    const Command command = settingsCommand(18, {});
    std::vector<double> latencies;
    for (int round = 0; round < LatencyRounds; ++round) {
        const FrameResult result = link.exchange(command.address, command.buildFrame, 1);
        const Clock::time_point endedAt = Clock::now();
        if (result.outcome != FrameOutcome::Acknowledged) {
            std::fprintf(stderr, "round %d not acknowledged\n", round);
            return;
        }
        const std::lock_guard lock(mutex);
        latencies.push_back(std::chrono::duration<double, std::milli>(endedAt - repliedAt).count());
    }
    std::printf("reply arrival to end of wait, median of %d: %.3f ms (target < 1 ms)\n",
                LatencyRounds, median(latencies));
}

void timeoutCpu()
{
    termsim::Behaviour silent;
    silent.reply = termsim::Behaviour::Reply::Silent;
    termsim::TerminalSimulator terminal(silent);
    if (!startTerminal(terminal))
        return;
    TerminalLink link;
    if (!link.open(choosePort(terminal.devicePath())).isEmpty())
        return;
    const Command command = settingsCommand(18, {});
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = cpuSeconds();
    const FrameResult result = link.exchange(command.address, command.buildFrame, 1);
    const double cpu = cpuSeconds() - cpuBefore;
    const double seconds = wall.nsecsElapsed() / 1e9;
    std::printf("timeout wait: %s after %.3f s, CPU %.1f ms = %.2f%% of one core (target < 5%%)\n",
                result.outcome == FrameOutcome::Timeout ? "timed out" : "NOT a timeout", seconds,
                cpu * 1e3, 100 * cpu / seconds);
}

void pacedDownload(const QString &logoPath)
{
    termsim::Behaviour paced;
    paced.pace9600 = true;
    std::vector<double> seconds;
    for (int round = 0; round < DownloadRounds; ++round) {
        termsim::TerminalSimulator terminal(paced);
        if (!startTerminal(terminal))
            return;
        TerminalLink link;
        const LogoDownloadHooks hooks{[] { return std::optional<quint8>(18); }, [](int) {}};
        QElapsedTimer clock;
        clock.start();
        const LogoDownloadResult result =
            downloadLogo(link, choosePort(terminal.devicePath()), logoPath, hooks);
        seconds.push_back(clock.nsecsElapsed() / 1e9);
        if (!result.complete) {
            std::fprintf(stderr, "download failed: %s\n", qPrintable(result.message.fullText()));
            return;
        }
    }
    const double took = median(seconds);
    std::printf("logo download at 9600 baud, median of %d: %.3f s; line limit %.3f s; "
                "%.2f%% above it (target within 2%%)\n",
                DownloadRounds, took, LineLimitSeconds, 100 * (took / LineLimitSeconds - 1));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString logoPath =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LOGO_SAMPLE_FILE);
    replyLatency();
    timeoutCpu();
    pacedDownload(logoPath);
    return 0;
}
