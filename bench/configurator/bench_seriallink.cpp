// Measures the configurator's link against the simulated terminal on a pseudo-terminal: how
// soon the reply wait ends once the reply has arrived, how much CPU a full 1-second timeout wait
// burns, and how close a paced 9600-baud logo download comes to the line's own limit; then the
// whole exchange over the pseudo-terminal, loopback TCP and a real ser2net side by side, and a
// paced logo download through ser2net.
#include "commands.h"
#include "logodownload.h"
#include "portname.h"
#include "protocol.h"
#include "ser2netserver.h"
#include "statusmessages.h"
#include "terminallink.h"
#include "terminalsimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

using namespace vardeck;
using Clock = std::chrono::steady_clock;

namespace {

// Called with a Failure from opening a link and with the outcome of a logo download, hence the
// template. Callers print only the message's fullText.
template<typename What> StatusMessage said(const What &what)
{
    return messages::describe(what, messages::Wording::CommandLine);
}

// Each latency median rests on 200 exchanges over one opened link, while a download opens a fresh
// link each round and gets by with 3.
constexpr int LatencyRounds = 200;
constexpr int DownloadRounds = 3;
// 32 frames of an address byte and 20 frame bytes out, one byte back, 10 bits a byte.
constexpr double LineLimitSeconds = 32.0 * (1 + 20 + 1) * 10 / protocol::BaudRate;

// The programs remember how each port's line was left, and pseudo-terminal names come round
// again: every measurement keeps its records apart, so that it never inherits an earlier
// round's line.
class FreshLineRecords
{
public:
    FreshLineRecords()
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
        qputenv("VARDECK_LINE_RECORDS", QFile::encodeName(folder.path()));
    }

private:
    QTemporaryDir folder;
};

// Processor time used so far by the whole process, all its threads included, as user plus system
// time. 2 s and 300000 us of user time with 500000 us of system time give 2.8. Only the difference
// of two calls means something to a measurement.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Takes a copy, so the caller's order survives the sort. The list must not be empty. An even count
// gives the upper of the two middle values: with 200 latencies it is index 100, the 101st
// smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Prints the reason itself, so callers just return on false.
bool startTerminal(termsim::TerminalSimulator &terminal)
{
    QString error;
    if (terminal.start(&error))
        return true;
    std::fprintf(stderr, "simulated terminal: %s\n", qPrintable(error));
    return false;
}

// Times only the tail of an exchange: the simulator's observer stamps the moment of its reply, the
// loop stamps the return of exchange(), and the difference is what the link adds after the reply.
void replyLatency()
{
    termsim::TerminalSimulator terminal;
    if (!startTerminal(terminal))
        return;
    std::mutex mutex;
    Clock::time_point repliedAt;
    // The observer writes repliedAt and the loop below reads it, both under the mutex. Each
    // exchange overwrites the stamp, so it has to be read before the next round starts.
    terminal.setExchangeObserver([&](const termsim::Exchange &) {
        const std::lock_guard lock(mutex);
        repliedAt = Clock::now();
    });

    const FreshLineRecords records;

    TerminalLink link;
    if (const std::optional<Failure> failure = link.open(choosePort(terminal.devicePath()))) {
        std::fprintf(stderr, "%s\n", qPrintable(said(*failure).fullText()));
        return;
    }
    const Command command = settingsCommand(18, {});
    std::vector<double> latencies;
    for (int round = 0; round < LatencyRounds; ++round) {
        const FrameResult result = link.exchange(command.address, command.buildFrame, 1);
        // Taken before the lock, so that waiting for the mutex is not counted as latency.
        const Clock::time_point endedAt = Clock::now();
        // One bad round ends the measurement without a median, since a round without an
        // acknowledgement has no reply time to compare with.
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

// Lets one exchange run into its timeout against a terminal that stays silent, and sets the
// process's CPU time against the wall time. 10 ms of CPU over a wait of 1 s prints as 1.00%. Work
// the simulator does inside this process counts too.
void timeoutCpu()
{
    termsim::Behaviour silent;
    silent.reply = termsim::Behaviour::Reply::Silent;
    termsim::TerminalSimulator terminal(silent);
    if (!startTerminal(terminal))
        return;
    const FreshLineRecords records;
    TerminalLink link;
    if (link.open(choosePort(terminal.devicePath())))
        return;
    const Command command = settingsCommand(18, {});
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = cpuSeconds();
    const FrameResult result = link.exchange(command.address, command.buildFrame, 1);
    // CPU time is read before the wall clock, as the wall clock was started before the first CPU
    // reading: the wall interval encloses the CPU interval.
    const double cpu = cpuSeconds() - cpuBefore;
    const double seconds = wall.nsecsElapsed() / 1e9;
    std::printf("timeout wait: %s after %.3f s, CPU %.1f ms = %.2f%% of one core (target < 5%%)\n",
                result.outcome == FrameOutcome::Timeout ? "timed out" : "NOT a timeout", seconds,
                cpu * 1e3, 100 * cpu / seconds);
}

// A paced logo download on one kind of line, against the line's own floor: 0.733 s on a quiet
// or an echoing line; a line that hands bytes over on a beat ends every frame on a beat, and one
// whose echo comes late holds every reply back by as much.
void pacedDownload(const QString &logoPath, const char *line, const termsim::Behaviour &behaviour,
                   int targetPercent)
{
    std::vector<double> seconds;
    for (int round = 0; round < DownloadRounds; ++round) {
        termsim::TerminalSimulator terminal(behaviour);
        if (!startTerminal(terminal))
            return;
        const FreshLineRecords records;
        TerminalLink link;
        const LogoDownloadHooks hooks{[] { return std::optional<quint8>(18); }, [](int) {}};
        QElapsedTimer clock;
        clock.start();
        const LogoDownloadResult result =
            downloadLogo(link, choosePort(terminal.devicePath()), logoPath, hooks);
        seconds.push_back(clock.nsecsElapsed() / 1e9);
        if (!result.complete()) {
            std::fprintf(stderr, "download failed: %s\n",
                         qPrintable(said(result.outcome).fullText()));
            return;
        }
    }
    const double took = median(seconds);
    // A late echo holds the reply back by its lateness; a beat rounds every frame's end up to it.
    const double frame = (1 + protocol::LogoFrameLength + 1) * 10.0 / protocol::BaudRate +
                         std::max(behaviour.echoMs, 0) / 1e3;
    const double beat = behaviour.beatMs / 1e3;
    const double limit =
        protocol::LogoPieceCount * (beat > 0 ? std::ceil(frame / beat) * beat : frame);
    const bool ownFloor = behaviour.beatMs > 0 || behaviour.echoMs > 0;
    std::printf("logo download at 9600 baud, %s, median of %d: %.3f s; %s %.3f s; %.2f%% above "
                "it (target within %d%%)\n",
                line, DownloadRounds, took, ownFloor ? "this line's floor" : "line limit", limit,
                100 * (took / limit - 1), targetPercent);
}

void pacedDownloads(const QString &logoPath)
{
    termsim::Behaviour quiet;
    quiet.pace9600 = true;
    pacedDownload(logoPath, "a quiet line", quiet, 10);
    termsim::Behaviour spare = quiet;
    // The simulated terminal itself spends the spare byte's 1.04 ms per frame on the line.
    spare.extraReplyBytes = 1;
    pacedDownload(logoPath, "a spare byte after each reply", spare, 10);
    termsim::Behaviour echo = quiet;
    echo.echoMs = 0;
    pacedDownload(logoPath, "an echoing line", echo, 10);
    termsim::Behaviour lateEcho = quiet;
    lateEcho.echoMs = 16;
    pacedDownload(logoPath, "an echo handed over 16 ms late", lateEcho, 10);
    termsim::Behaviour beat = quiet;
    beat.beatMs = 16;
    pacedDownload(logoPath, "a 16 ms beat", beat, 10);
    termsim::Behaviour echoBeat = echo;
    echoBeat.beatMs = 16;
    pacedDownload(logoPath, "an echo on a 16 ms beat", echoBeat, 10);
}

// Where an exchange goes: the port box's text, kept up for as long as the object lives.
struct Route
{
    // Points at a string literal, so it stays valid after the Route is gone; pacedDownloadThrough
    // prints it after its loop.
    const char *name;
    // Held by pointer, so moving a Route out of makeRoute leaves the simulator and the server
    // where they are in memory. Members are destroyed in reverse order: the server goes first,
    // then the terminal whose device it was started on.
    std::unique_ptr<termsim::TerminalSimulator> terminal;
    std::unique_ptr<Ser2netServer> server;
    QString portText;
};

// The values index the names table in makeRoute, so a new kind needs its name at the same position
// there.
enum class RouteKind {
    PseudoTerminal,
    LoopbackTcp,
    Ser2netRaw,
    Ser2netRfc2217,
    Ser2netRawCharDelay, // ser2net's default, which holds replies back to gather bytes
};

// Builds the far end for one kind and fills in the text that choosePort takes. Loopback TCP has
// the simulator listen itself; the other kinds start it on a pseudo-terminal, and the ser2net
// kinds put a server in front of that device. Returns nothing, with the reason printed, when a
// part does not start.
std::optional<Route> makeRoute(RouteKind kind, const termsim::Behaviour &behaviour)
{
    static const char *const names[] = {"pseudo-terminal", "loopback TCP (simulator)",
                                        "ser2net raw", "ser2net telnet(rfc2217)",
                                        "ser2net raw, chardelay on"};
    Route route{names[int(kind)], std::make_unique<termsim::TerminalSimulator>(behaviour), {}, {}};
    QString error;
    if (kind == RouteKind::LoopbackTcp) {
        if (!route.terminal->listen(0, &error)) {
            std::fprintf(stderr, "simulated terminal: %s\n", qPrintable(error));
            return std::nullopt;
        }
        // The simulator is asked for port 0, so the number to connect to is known only once it
        // listens.
        route.portText = QStringLiteral("tcp://127.0.0.1:%1").arg(route.terminal->listeningPort());
        return route;
    }
    if (!startTerminal(*route.terminal))
        return std::nullopt;
    route.portText = route.terminal->devicePath();
    if (kind == RouteKind::PseudoTerminal)
        return route;
    route.server = std::make_unique<Ser2netServer>();
    // Both raw kinds share Mode::Raw and differ only in the character delay, which is set before
    // the server starts.
    const auto mode =
        kind == RouteKind::Ser2netRfc2217 ? Ser2netServer::Mode::Rfc2217 : Ser2netServer::Mode::Raw;
    route.server->setCharDelay(kind == RouteKind::Ser2netRawCharDelay);
    if (!route.server->start(route.terminal->devicePath(), mode, QStringLiteral("9600n81"),
                             &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return std::nullopt;
    }
    route.portText = route.server->portText();
    return route;
}

// The whole exchange, from the address byte's write to the judged reply, on one opening.
void exchangeLatency(RouteKind kind)
{
    // Declared before the link, so the link is destroyed while the simulator and the server still
    // exist.
    std::optional<Route> route = makeRoute(kind, {});
    if (!route)
        return;
    const FreshLineRecords records;
    TerminalLink link;
    if (const std::optional<Failure> failure = link.open(choosePort(route->portText))) {
        std::fprintf(stderr, "%s\n", qPrintable(said(*failure).fullText()));
        return;
    }
    const Command command = settingsCommand(18, {});
    std::vector<double> latencies;
    for (int round = 0; round < LatencyRounds; ++round) {
        // Unlike replyLatency, the clock starts before the exchange, so sending and the terminal's
        // answer are included; opening the link is not.
        const Clock::time_point start = Clock::now();
        const FrameResult result = link.exchange(command.address, command.buildFrame, 1);
        if (result.outcome != FrameOutcome::Acknowledged) {
            std::fprintf(stderr, "%s: round %d not acknowledged\n", route->name, round);
            return;
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("exchange over %-27s median of %d: %.3f ms\n", route->name, LatencyRounds,
                median(latencies));
}

void pacedDownloadThrough(RouteKind kind, const QString &logoPath)
{
    termsim::Behaviour paced;
    paced.pace9600 = true;
    std::vector<double> seconds;
    const char *name = "";
    for (int round = 0; round < DownloadRounds; ++round) {
        // The route is ready before the clock starts: starting the simulator and ser2net is not
        // counted, while connecting to them inside downloadLogo is.
        std::optional<Route> route = makeRoute(kind, paced);
        if (!route)
            return;
        name = route->name;
        const FreshLineRecords records;
        TerminalLink link;
        const LogoDownloadHooks hooks{[] { return std::optional<quint8>(18); }, [](int) {}};
        QElapsedTimer clock;
        clock.start();
        const LogoDownloadResult result =
            downloadLogo(link, choosePort(route->portText), logoPath, hooks);
        seconds.push_back(clock.nsecsElapsed() / 1e9);
        if (!result.complete()) {
            std::fprintf(stderr, "download failed: %s\n",
                         qPrintable(said(result.outcome).fullText()));
            return;
        }
    }
    const double took = median(seconds);
    std::printf("logo download at 9600 baud through %s, connecting included, median of %d: "
                "%.3f s; %.2f%% above the line limit (aim within 3%%)\n",
                name, DownloadRounds, took, 100 * (took / LineLimitSeconds - 1));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString logoPath =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(LOGO_SAMPLE_FILE);
    replyLatency();
    timeoutCpu();
    pacedDownloads(logoPath);
    for (const RouteKind kind :
         {RouteKind::PseudoTerminal, RouteKind::LoopbackTcp, RouteKind::Ser2netRaw,
          RouteKind::Ser2netRfc2217, RouteKind::Ser2netRawCharDelay})
        exchangeLatency(kind);
    pacedDownloadThrough(RouteKind::Ser2netRaw, logoPath);
    pacedDownloadThrough(RouteKind::Ser2netRfc2217, logoPath);
    pacedDownloadThrough(RouteKind::Ser2netRawCharDelay, logoPath);
    return 0;
}
