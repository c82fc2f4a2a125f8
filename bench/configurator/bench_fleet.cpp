// Measures vardeck-cli on a site's roster: four simulated lines paced at 9600 baud with ten
// terminals each, the boot logo to all forty at once against each line alone. The roster's lines
// run side by side, so the whole should take little longer than the slowest line by itself.
//
//   bench_fleet                 median of --runs runs of each, and the ratios
//   bench_fleet --only roster   one roster run (or --only line: the first line alone), to time
//                               whole processes from outside
#include "terminalsimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Lines = 4;
constexpr int TerminalsPerLine = 10;
const QString Cli = QStringLiteral(VARDECK_CLI);
const QString Logo = QStringLiteral(LOGO_SAMPLE_FILE);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

termsim::Behaviour pacedBus(int line)
{
    termsim::Behaviour bus;
    bus.pace9600 = true;
    bus.machineNumber = quint8(line * TerminalsPerLine + 1);
    for (int t = 2; t <= TerminalsPerLine; ++t)
        bus.otherTerminals.append({quint8(line * TerminalsPerLine + t), QByteArray(3, '\0')});
    return bus;
}

// Runs vardeck-cli to its end; the wall time in seconds, or -1 when it failed.
double timedRun(const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(Cli, arguments);
    if (!process.waitForFinished(300'000) || process.exitCode() != 0) {
        std::fprintf(stderr, "vardeck-cli %s failed:\n%s\n%s\n", qPrintable(arguments.join(u' ')),
                     process.readAllStandardOutput().constData(),
                     process.readAllStandardError().constData());
        return -1;
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    int runs = 3;
    QString only;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1];
    }
    QTemporaryDir folder;
    // The bench's operations go to a log of its own, as a site's would.
    qputenv("VARDECK_LOG", folder.filePath(QStringLiteral("operations.jsonl")).toLocal8Bit());

    std::vector<std::unique_ptr<termsim::TerminalSimulator>> lines;
    QByteArray roster = "port,machine,name\n";
    for (int line = 0; line < Lines; ++line) {
        lines.push_back(std::make_unique<termsim::TerminalSimulator>(pacedBus(line)));
        QString error;
        if (!lines.back()->start(&error)) {
            std::fprintf(stderr, "simulated terminal: %s\n", qPrintable(error));
            return 1;
        }
        roster += QStringLiteral("%1,%2-%3,line %4\n")
                      .arg(lines.back()->devicePath())
                      .arg(line * TerminalsPerLine + 1)
                      .arg(line * TerminalsPerLine + TerminalsPerLine)
                      .arg(line + 1)
                      .toUtf8();
    }
    const QString rosterPath = folder.filePath(QStringLiteral("roster.csv"));
    QFile file(rosterPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(roster) != roster.size())
        return 1;
    file.close();

    const QStringList rosterRun{"--roster", rosterPath, "logo", Logo};
    const auto lineRun = [&lines](int line) {
        return QStringList{"--port",
                           lines[size_t(line)]->devicePath(),
                           "--machine",
                           QStringLiteral("%1-%2")
                               .arg(line * TerminalsPerLine + 1)
                               .arg(line * TerminalsPerLine + TerminalsPerLine),
                           "logo",
                           Logo};
    };
    if (only == QLatin1String("roster"))
        return timedRun(rosterRun) < 0 ? 1 : 0;
    if (only == QLatin1String("line"))
        return timedRun(lineRun(0)) < 0 ? 1 : 0;

    std::vector<double> rosterSeconds;
    std::vector<std::vector<double>> lineSeconds(Lines);
    for (int run = 0; run < runs; ++run) {
        rosterSeconds.push_back(timedRun(rosterRun));
        for (int line = 0; line < Lines; ++line)
            lineSeconds[size_t(line)].push_back(timedRun(lineRun(line)));
    }
    double slowest = 0;
    double sum = 0;
    for (int line = 0; line < Lines; ++line) {
        const double seconds = median(lineSeconds[size_t(line)]);
        std::printf("line %d alone, %d terminals: %.3f s\n", line + 1, TerminalsPerLine, seconds);
        slowest = std::max(slowest, seconds);
        sum += seconds;
    }
    const double together = median(rosterSeconds);
    std::printf("roster, %d lines side by side: %.3f s\n", Lines, together);
    std::printf("against the slowest line alone: %.2fx (target at most 1.20x)\n",
                together / slowest);
    std::printf("against the lines one after another: %.2fx\n", together / sum);
    std::printf("medians of %d runs\n", runs);
    return 0;
}
