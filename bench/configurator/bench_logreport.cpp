// Measures `vardeck-cli log --last` on a long operation log: the seconds it takes and the most
// memory it holds (peak resident set), which must stay bounded whatever the log's length.
//
//   bench_logreport [--megabytes 100] [--runs 3] [--cli PATH]
//
// --cli times another build of vardeck-cli on the same log, such as an earlier one.
#include <operationlog.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Fills a temporary log with synthetic records, then starts the command-line program on it once
// per run and collects each child's wall time and peak memory. The children learn the log's path
// from VARDECK_LOG in the inherited environment, so the log must be complete and the variable set
// before the first run. A run that fails ends the bench with no figures; otherwise it prints the
// median time and the largest peak.
extern char **environ;

namespace {

constexpr qint64 BytesPerMegabyte = 1024 * 1024;
constexpr int DefaultMegabytes = 100;
constexpr int DefaultRuns = 3;
constexpr int Ports = 8;
constexpr int MachinesPerPort = 40;
constexpr double KilobytesPerMegabyte = 1024.0;

// Sorts its own copy, so the caller's order stays. Needs at least one value; an even count gives
// the upper middle, as index 2 of four.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Settings, serial reads and logos on eight ports of forty terminals each, a minute apart.
void writeLog(const QString &path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    // A fixed date and UTC offset keep the record times independent of the machine's clock and
    // zone.
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0), QTimeZone(8 * 3600));
    // Only whole records are written, so the file can pass the requested size by part of one line.
    for (qint64 n = 0; file.size() < bytes; ++n) {
        vardeck::OperationRecord record;
        record.time = start.addSecs(n * 60);
        record.program = QStringLiteral("vardeck-cli");
        record.port = QStringLiteral("/dev/ttyUSB%1").arg(n % Ports);
        record.device = record.port;
        // The machine advances once all ports have had a record: n = 0 to 7 is machine 1 on each
        // port, n = 8 machine 2, and n = 320 machine 1 again.
        record.machine = int((n / Ports) % MachinesPerPort) + 1;
        switch (n % 3) {
        case 0:
            record.operation = vardeck::Operation::Settings;
            record.sent = QStringLiteral("05 20 03 1E 01");
            record.outcome = QStringLiteral("设置成功！");
            break;
        case 1:
            record.operation = vardeck::Operation::SerialRead;
            record.sent = QStringLiteral("02 1F");
            record.outcome = QStringLiteral("通讯成功！");
            // The remainder always fits six hex digits, zero-padded: n = 31 gives 00001f.
            record.serial = QStringLiteral("%1").arg(n % 0xFFFFFF, 6, 16, QLatin1Char('0'));
            break;
        default:
            record.operation = vardeck::Operation::Logo;
            record.sent = QStringLiteral("sha256:") + QString(64, u'a');
            record.framesAcknowledged = 32;
            record.outcome = QStringLiteral("下载完成！");
            break;
        }
        record.answered = true;
        record.ms = 40;
        file.write(vardeck::operationLine(record));
    }
}

struct Run
{
    double seconds = 0;
    double peakMegabytes = 0;
    // Stays -1 unless the child exits normally, so a child killed by a signal also counts as
    // failed.
    int status = -1;
};

Run runLast(const QString &cli)
{
    const QByteArray program = QFile::encodeName(cli);
    char *const argv[] = {const_cast<char *>(program.constData()), const_cast<char *>("log"),
                          const_cast<char *>("--last"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Discards the report, so printing it to a terminal is not timed; standard error still shows.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ) != 0)
        qFatal("cannot start %s", program.constData());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // wait4 fills this for the one child it reaps, so an earlier run's peak cannot carry over.
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.peakMegabytes = double(usage.ru_maxrss) / KilobytesPerMegabyte; // ru_maxrss is in kB
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The fallback serves when the option is absent or is the last argument.
    const auto valueOf = [&args](const QString &name, int fallback) {
        const qsizetype at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
    };
    const int megabytes = valueOf(QStringLiteral("--megabytes"), DefaultMegabytes);
    const int runs = valueOf(QStringLiteral("--runs"), DefaultRuns);
    const qsizetype cliAt = args.indexOf(QStringLiteral("--cli"));
    const QString cli =
        cliAt >= 0 && cliAt + 1 < args.size() ? args[cliAt + 1] : QStringLiteral(VARDECK_CLI);

    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("operations.jsonl"));
    // BytesPerMegabyte is 64-bit, so 4096 MB gives 4294967296 instead of overflowing an int.
    writeLog(log, megabytes * BytesPerMegabyte);
    qputenv("VARDECK_LOG", QFile::encodeName(log));

    std::vector<double> seconds;
    double peak = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = runLast(cli);
        if (run.status != 0) {
            std::fprintf(stderr, "vardeck-cli log --last ended with %d\n", run.status);
            return 1;
        }
        seconds.push_back(run.seconds);
        // The highest peak is kept, not the median, so one run that exceeds the bound shows.
        peak = std::max(peak, run.peakMegabytes);
    }
    std::printf("log --last on a %d MB log: %.2f s (median of %d), peak resident %.1f MB\n",
                megabytes, median(seconds), runs, peak);
    return 0;
}
