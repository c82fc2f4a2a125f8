#include "childprocess.h"
#include "windowrun.h"

#include <dumpwriter.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstring>
#include <optional>

namespace {

constexpr double kBytesPerMegabyte = 1e6;
constexpr double kKilobytesPerMegabyte = 1e3;
// What the extractor must reach at the largest size, for standard data and K340.
constexpr double kTargetVsObjcopy = 2.0;
constexpr double kTargetVsSrecCat = 8.0;
constexpr double kTargetRssPerDumpSize = 2.0;

struct Measurement
{
    QString name;
    std::optional<ChildRun> run; // fastest of the repeats; none when the program is missing
    qint64 peakRssKb = 0;        // highest of the repeats
    QString check;               // what the extractor reported, compared with the dump
    bool isExtractor = false;
};

QTextStream out(stdout);

class Bench
{
public:
    Bench(const QString &self, const QDir &work, int repeats)
        : self(self)
        , work(work)
        , repeats(repeats)
    {}

    // One dump: the floor, the two converters and the window in both kinds, then its table.
    QList<Measurement> measure(const QString &dump, const dumpgen::DumpSummary &summary);

private:
    Measurement tool(const QString &name, const QString &program, const QStringList &arguments,
                     const QString &stdoutPath);
    Measurement window(const QString &name, const QString &kind, const QString &dump,
                       qint64 expectedTotal, qint64 expectedErrors);
    Measurement cli(const QString &name, const QString &kind, const QString &dump,
                    const QString &expectedCounts);

    QString self;
    QDir work;
    int repeats;
};

Measurement Bench::tool(const QString &name, const QString &program, const QStringList &arguments,
                        const QString &stdoutPath)
{
    Measurement result{name, std::nullopt, 0, QString(), false};
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        result.check = QStringLiteral("not installed");
        return result;
    }
    for (int i = 0; i < repeats; ++i) {
        const std::optional<ChildRun> run = runChild(program, arguments, stdoutPath);
        if (!run || run->exitStatus != 0) {
            result.run.reset();
            result.check = QStringLiteral("failed");
            return result;
        }
        if (!result.run || run->seconds < result.run->seconds)
            result.run = run;
        result.peakRssKb = std::max(result.peakRssKb, run->peakRssKb);
    }
    result.check = QStringLiteral("ok");
    return result;
}

Measurement Bench::window(const QString &name, const QString &kind, const QString &dump,
                          qint64 expectedTotal, qint64 expectedErrors)
{
    Measurement result{name, std::nullopt, 0, QString(), true};
    const QString report = work.filePath(QStringLiteral("window-report.txt"));
    for (int i = 0; i < repeats; ++i) {
        // A fresh folder per run stands for the program's folder; the outputs go there.
        QDir folder(work.filePath(QStringLiteral("window-output")));
        folder.removeRecursively();
        work.mkpath(folder.path());
        const std::optional<ChildRun> run =
            runChild(self, {kWindowRunFlag, kind, dump, folder.path()}, report);
        folder.removeRecursively();
        QFile reportFile(report);
        const QStringList fields =
            reportFile.open(QIODevice::ReadOnly)
                ? QString::fromLocal8Bit(reportFile.readAll()).split(QLatin1Char(' '))
                : QStringList();
        if (!run || run->exitStatus != 0 || fields.size() != 3) {
            result.run.reset();
            result.check = QStringLiteral("failed");
            return result;
        }
        ChildRun timed = *run;
        timed.seconds = fields[0].toDouble(); // the click alone, without the program's start
        if (!result.run || timed.seconds < result.run->seconds)
            result.run = timed;
        result.peakRssKb = std::max(result.peakRssKb, run->peakRssKb);
        const qint64 total = fields[1].toLongLong();
        const qint64 errors = fields[2].trimmed().toLongLong();
        result.check = total == expectedTotal && errors == expectedErrors
                           ? QStringLiteral("ok")
                           : QStringLiteral("total %1/%2 errors %3/%4")
                                 .arg(total)
                                 .arg(expectedTotal)
                                 .arg(errors)
                                 .arg(expectedErrors);
    }
    return result;
}

// quorvel-cli as a script would run it: the whole process, its start included.
Measurement Bench::cli(const QString &name, const QString &kind, const QString &dump,
                       const QString &expectedCounts)
{
    Measurement result{name, std::nullopt, 0, QString(), true};
    const QString summary = work.filePath(QStringLiteral("cli-summary.txt"));
    QDir folder(work.filePath(QStringLiteral("cli-output")));
    for (int i = 0; i < repeats; ++i) {
        folder.removeRecursively();
        work.mkpath(folder.path());
        const std::optional<ChildRun> run = runChild(
            QStringLiteral(QUORVEL_CLI), {"--kind", kind, "-o", folder.path(), dump}, summary);
        QFile summaryFile(summary);
        const QString printed = summaryFile.open(QIODevice::ReadOnly)
                                    ? QString::fromUtf8(summaryFile.readAll())
                                    : QString();
        if (!run || run->exitStatus != 0) {
            result.run.reset();
            result.check = QStringLiteral("failed");
            break;
        }
        if (!result.run || run->seconds < result.run->seconds)
            result.run = run;
        result.peakRssKb = std::max(result.peakRssKb, run->peakRssKb);
        result.check = printed.contains(expectedCounts)
                           ? QStringLiteral("ok")
                           : QStringLiteral("printed ") + printed.trimmed();
    }
    folder.removeRecursively();
    return result;
}

QList<Measurement> Bench::measure(const QString &dump, const dumpgen::DumpSummary &summary)
{
    const QString binary = work.filePath(QStringLiteral("converted.bin"));
    QList<Measurement> rows;
    rows << tool(QStringLiteral("cat > /dev/null"), QStringLiteral("cat"), {dump},
                 QStringLiteral("/dev/null"));
    rows << tool(QStringLiteral("objcopy"), QStringLiteral("objcopy"),
                 {"-I", "ihex", "-O", "binary", dump, binary}, QStringLiteral("/dev/null"));
    rows << tool(QStringLiteral("srec_cat"), QStringLiteral("srec_cat"),
                 {dump, "-Intel", "-o", binary, "-Binary"}, QStringLiteral("/dev/null"));
    QFile::remove(binary);
    // Every source line is listed in standard data, whatever its record type.
    rows << window(QStringLiteral("Quorvel standard data"), QStringLiteral("standard"), dump,
                   summary.lines, 0);
    rows << window(QStringLiteral("Quorvel K340"), QStringLiteral("k340"), dump,
                   summary.goodRecords, summary.badRecords);
    rows << cli(QStringLiteral("quorvel-cli standard"), QStringLiteral("standard"), dump,
                QStringLiteral(": %1 lines -> ").arg(summary.lines));
    rows << cli(QStringLiteral("quorvel-cli K340"), QStringLiteral("k340"), dump,
                QStringLiteral(": %1 lines, %2 good records, %3 bad records -> ")
                    .arg(summary.lines)
                    .arg(summary.goodRecords)
                    .arg(summary.badRecords));
    return rows;
}

QString ratio(const Measurement &ours, const Measurement &other)
{
    if (!ours.run || !other.run)
        return QStringLiteral("-");
    return QString::number(other.run->seconds / ours.run->seconds, 'f', 2) + QLatin1Char('x');
}

const Measurement *named(const QList<Measurement> &rows, const QString &name)
{
    for (const Measurement &row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

void printHeader()
{
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8  %9\n")
               .arg("MB", 6)
               .arg("program", -22)
               .arg("seconds", 8)
               .arg("MB/s", 8)
               .arg("peak MB", 8)
               .arg("RSS/MB", 7)
               .arg("vs objcopy", 10)
               .arg("vs srec_cat", 11)
               .arg("check");
}

// Prints the rows of one dump; returns false when an extractor row misses a target.
bool printRows(double megabytes, const QList<Measurement> &rows, bool judge)
{
    const Measurement *objcopy = named(rows, QStringLiteral("objcopy"));
    const Measurement *srecCat = named(rows, QStringLiteral("srec_cat"));
    bool met = true;
    for (const Measurement &row : rows) {
        const bool timed = row.run.has_value();
        const double peakMb = double(row.peakRssKb) / kKilobytesPerMegabyte;
        QString verdict;
        if (judge && row.isExtractor) {
            const bool fastEnough = timed && objcopy && objcopy->run && srecCat && srecCat->run &&
                                    objcopy->run->seconds / row.run->seconds >= kTargetVsObjcopy &&
                                    srecCat->run->seconds / row.run->seconds >= kTargetVsSrecCat;
            const bool smallEnough = peakMb <= kTargetRssPerDumpSize * megabytes;
            verdict = fastEnough && smallEnough ? QStringLiteral(", targets met")
                                                : QStringLiteral(", TARGET MISSED");
            met = met && fastEnough && smallEnough;
        }
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8  %9\n")
                   .arg(megabytes, 6, 'f', 0)
                   .arg(row.name, -22)
                   .arg(timed ? QString::number(row.run->seconds, 'f', 3) : "-", 8)
                   .arg(timed ? QString::number(megabytes / row.run->seconds, 'f', 1) : "-", 8)
                   .arg(timed ? QString::number(peakMb, 'f', 1) : "-", 8)
                   .arg(timed ? QString::number(peakMb / megabytes, 'f', 2) : "-", 7)
                   .arg(objcopy ? ratio(row, *objcopy) : "-", 10)
                   .arg(srecCat ? ratio(row, *srecCat) : "-", 11)
                   .arg(row.check + verdict);
        out.flush();
    }
    return met;
}

std::optional<dumpgen::DumpSummary> makeDump(const QString &path, double megabytes, double badShare)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    dumpgen::DumpOptions options;
    options.content = dumpgen::Content::K340;
    options.targetBytes = qint64(megabytes * kBytesPerMegabyte);
    options.badShare = badShare;
    const dumpgen::DumpSummary summary = dumpgen::writeDump(file, options);
    if (!summary.error.isEmpty())
        return std::nullopt;
    return summary;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == kWindowRunFlag)
        return runWindowOnce(argc, argv);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times a whole extraction through the window and quorvel-cli beside objcopy, srec_cat and "
        "cat."));
    parser.addHelpOption();
    const QCommandLineOption sizes("sizes", "Dump sizes in MB, comma-separated.", "list",
                                   "1,10,100");
    const QCommandLineOption repeat("repeat", "Runs per measurement; the fastest counts.", "n",
                                    "3");
    const QCommandLineOption badShare("bad-share", "Share of bad records in the dumps.", "share",
                                      "0.01");
    const QCommandLineOption workDir("work-dir", "Folder for the dumps (default: a temporary one).",
                                     "folder");
    parser.addOptions({sizes, repeat, badShare, workDir});
    parser.process(app);

    QTemporaryDir temporary;
    const QDir work(parser.isSet(workDir) ? parser.value(workDir) : temporary.path());
    if (!work.exists() && !QDir().mkpath(work.path())) {
        QTextStream(stderr) << "cannot make " << work.path() << '\n';
        return 1;
    }
    const int repeats = std::max(1, parser.value(repeat).toInt());
    Bench bench(QCoreApplication::applicationFilePath(), work, repeats);

    QList<double> megabytesList;
    for (const QString &size : parser.value(sizes).split(QLatin1Char(','), Qt::SkipEmptyParts))
        megabytesList << size.toDouble();
    std::sort(megabytesList.begin(), megabytesList.end());

    out << "K340 dumps from dumpgen, machine number 18; fastest of " << repeats
        << " runs, peak RSS the highest; Quorvel timed from setting the source to the return of "
           "the click, quorvel-cli as a whole process.\n";
    printHeader();
    bool met = true;
    for (const double megabytes : megabytesList) {
        const QString dump = work.filePath(QStringLiteral("dump-%1MB.hex").arg(megabytes));
        const std::optional<dumpgen::DumpSummary> summary =
            makeDump(dump, megabytes, parser.value(badShare).toDouble());
        if (!summary) {
            QTextStream(stderr) << "cannot write " << dump << '\n';
            return 1;
        }
        const double actualMegabytes = double(QFileInfo(dump).size()) / kBytesPerMegabyte;
        const bool judge = megabytes == megabytesList.last();
        met = printRows(actualMegabytes, bench.measure(dump, *summary), judge) && met;
        QFile::remove(dump);
    }
    out << "targets at the largest size: >= " << kTargetVsObjcopy
        << "x objcopy, >= " << kTargetVsSrecCat
        << "x srec_cat, peak RSS <= " << kTargetRssPerDumpSize
        << "x the dump: " << (met ? "met" : "MISSED") << '\n';
    return 0;
}
