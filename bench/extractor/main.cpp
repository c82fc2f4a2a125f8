/*
 * Generates a dump for each requested size and times its extraction by the window and by
 * quorvel-cli beside cat, objcopy and srec_cat. The executable plays two parts: started with
 * kWindowRunFlag it does a single window run, otherwise it is the bench, which starts itself that
 * way through runChild so that each run has a process and peak memory of its own. Bench::measure
 * turns one dump into rows, and printRows prints them and holds the extractor rows to the targets
 * below. Only the largest size is judged. Child runs share fixed file names in the work folder, so
 * they must follow one another.
 */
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
#include <QThread>

#include <optional>

#include <sched.h>

namespace {

// Decimal megabytes, for the requested size and the measured one alike: --sizes 10 asks for
// 10,000,000 bytes.
constexpr double kBytesPerMegabyte = 1e6;
constexpr double kKilobytesPerMegabyte = 1e3;

// What the extractor must reach at the largest size (whole process, same dump, same run).
constexpr double kOneCoreK340VsObjcopy = 4.0;
// Speed targets are ratios of objcopy's time to the extractor's, so they do not depend on how fast
// the machine is; the usable-window targets are plain seconds and do.
constexpr double kOneCoreStandardVsObjcopy = 5.0;
constexpr double kAllCoresK340VsObjcopy = 12.0;
constexpr double kUsableSecondsAllCores = 1.0;
constexpr double kUsableSecondsOneCore = 2.5;
// Peak memory divided by dump size, both in megabytes: a 1000 MB dump allows 600 MB.
constexpr double kTargetRssPerDumpSize = 0.6;
// The usable-window targets are set for a dump of this size; smaller dumps are held to them too.
constexpr double kUsableTargetMegabytes = 1000;

// The name is what --cores selects by. The count replaces the name "all" in the table and decides
// which targets apply.
struct CpuSet
{
    QString name; // "all", "2", "1"
    QString list; // for taskset; empty: no pinning
    int count = 0;
};

// One row of the table. An empty kind marks a row that is not a window run: it shows no usable or
// stall time and is not judged, which includes the quorvel-cli rows. Without a run the timing
// columns show a dash and the check says why.
struct Measurement
{
    QString name;
    QString cores;
    std::optional<ChildRun> run; // fastest of the repeats; none when the program is missing
    double usableSeconds = 0;    // extractor: from the click until the list is in use
    double stallMs = 0;          // extractor: the longest the window went unserved in the run
    qint64 peakRssKb = 0;        // highest of the repeats
    QString check;               // what the extractor reported, compared with the dump
    QString kind;                // extractor: standard or k340
    int cpuCount = 0;            // extractor: how many processors it had
};

QTextStream out(stdout);

// The processors this program may run on, as taskset lists for all of them, two and one.
QList<CpuSet> cpuSets()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    QList<int> cpus;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &allowed))
                cpus << cpu;
        }
    }
    // With processors 0 to 7 allowed this gives "all" with count 8 and no pinning, "2" as "7,6"
    // and "1" as "7". With a single processor there is no "2" set. If the affinity cannot be read,
    // only "all" remains, with count 0.
    QList<CpuSet> sets{{QStringLiteral("all"), QString(), int(cpus.size())}};
    if (cpus.size() >= 2)
        sets << CpuSet{
            QStringLiteral("2"),
            QStringLiteral("%1,%2").arg(cpus[cpus.size() - 1]).arg(cpus[cpus.size() - 2]), 2};
    if (!cpus.isEmpty())
        sets << CpuSet{QStringLiteral("1"), QString::number(cpus.last()), 1};
    return sets;
}

// Where a window run writes: a folder of its own each time, or one that holds the record file
// of an earlier run, which the run then replaces, as a user's second run does.
enum class OutputFolder { Fresh, WithEarlierRecordFile };

// Holds what the measurements of every dump share. A measurement keeps the fastest time and the
// highest peak of its repeats, and a run that fails discards the times gathered before it.
class Bench
{
public:
    // In the initialiser list the name outside the parentheses is the member and the one inside is
    // the parameter. All four are copied, so the caller's objects need not outlive the Bench.
    Bench(const QString &self, const QDir &work, int repeats, const QList<CpuSet> &sets)
        : self(self)
        , work(work)
        , repeats(repeats)
        , sets(sets)
    {}

    QList<Measurement> measure(const QString &dump, const dumpgen::DumpSummary &summary);

private:
    Measurement tool(const QString &name, const QString &program, const QStringList &arguments,
                     const QString &stdoutPath);
    Measurement window(const QString &name, const QString &kind, const QString &dump,
                       const CpuSet &cpus, qint64 expectedTotal, qint64 expectedErrors,
                       OutputFolder outputs = OutputFolder::Fresh);
    Measurement cli(const QString &name, const QString &kind, const QString &dump,
                    const QString &expectedCounts);

    QString self;
    QDir work;
    int repeats;
    QList<CpuSet> sets;
};

// Times a converter or cat. The 1 in the cores column is a label: the program is started without
// pinning. The caller picks stdoutPath, /dev/null for programs that write their result to a file
// themselves.
Measurement Bench::tool(const QString &name, const QString &program, const QStringList &arguments,
                        const QString &stdoutPath)
{
    Measurement result;
    result.name = name;
    result.cores = QStringLiteral("1");
    // A missing program is no error: its row keeps an empty run, and ratios against it come out as
    // a dash.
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
        // The fastest time and the highest peak may come from different repeats.
        if (!result.run || run->seconds < result.run->seconds)
            result.run = run;
        result.peakRssKb = std::max(result.peakRssKb, run->peakRssKb);
    }
    result.check = QStringLiteral("ok");
    return result;
}

// Runs this executable with kWindowRunFlag and reads the five numbers it prints into the report
// file: seconds, usable seconds, longest stall in ms, total and errors. The last two are compared
// with what the dump generator counted.
Measurement Bench::window(const QString &name, const QString &kind, const QString &dump,
                          const CpuSet &cpus, qint64 expectedTotal, qint64 expectedErrors,
                          OutputFolder outputs)
{
    Measurement result;
    result.name = name;
    result.kind = kind;
    // The "all" set shows its size, such as 8; the others show their name.
    result.cores = cpus.name == QLatin1String("all") ? QString::number(cpus.count) : cpus.name;
    result.cpuCount = cpus.count;
    const QString report = work.filePath(QStringLiteral("window-report.txt"));
    constexpr int kReportFields = 5;
    // The folder stands for the program's folder; the outputs go there.
    QDir folder(work.filePath(QStringLiteral("window-output")));
    const QStringList arguments{kWindowRunFlag, kind, dump, folder.path()};
    // Both modes start from an empty folder, so nothing from an earlier measurement is taken for
    // an output of this one.
    folder.removeRecursively();
    work.mkpath(folder.path());
    // An extra run that is not timed. The loop does not clear the folder in this mode, so the
    // first timed run replaces this run's record file and each later one that of the repeat
    // before.
    if (outputs == OutputFolder::WithEarlierRecordFile)
        (void)runChild(self, arguments, report, cpus.list); // leaves the earlier record file
    for (int i = 0; i < repeats; ++i) {
        if (outputs == OutputFolder::Fresh) {
            folder.removeRecursively();
            work.mkpath(folder.path());
        }
        const std::optional<ChildRun> run = runChild(self, arguments, report, cpus.list);
        QFile reportFile(report);
        // A report that cannot be opened becomes an empty list, which the field count below turns
        // into a failed row.
        const QStringList fields =
            reportFile.open(QIODevice::ReadOnly)
                ? QString::fromLocal8Bit(reportFile.readAll()).split(QLatin1Char(' '))
                : QStringList();
        if (!run || run->exitStatus != 0 || fields.size() != kReportFields) {
            folder.removeRecursively();
            result.run.reset();
            result.check = QStringLiteral("failed");
            return result;
        }
        // A copy, since only the seconds are replaced: the runner's figure covers the whole
        // process, the report's first field just the run.
        ChildRun timed = *run;
        timed.seconds = fields[0].toDouble(); // the run alone, without the program's start
        // Usable time and stall are taken along with the fastest time, so all three describe the
        // same run; the peak is gathered over all repeats.
        if (!result.run || timed.seconds < result.run->seconds) {
            result.run = timed;
            result.usableSeconds = fields[1].toDouble();
            result.stallMs = fields[2].toDouble();
        }
        result.peakRssKb = std::max(result.peakRssKb, run->peakRssKb);
        const qint64 total = fields[3].toLongLong();
        const qint64 errors = fields[4].trimmed().toLongLong();
        // Any difference is spelled out as found/expected, for example "total 99/100 errors 1/0".
        result.check = total == expectedTotal && errors == expectedErrors
                           ? QStringLiteral("ok")
                           : QStringLiteral("total %1/%2 errors %3/%4")
                                 .arg(total)
                                 .arg(expectedTotal)
                                 .arg(errors)
                                 .arg(expectedErrors);
    }
    folder.removeRecursively();
    return result;
}

// quorvel-cli as a script would run it: the whole process, its start included.
Measurement Bench::cli(const QString &name, const QString &kind, const QString &dump,
                       const QString &expectedCounts)
{
    Measurement result;
    result.name = name;
    result.cores = QString::number(sets.isEmpty() ? 0 : sets.first().count);
    const QString summary = work.filePath(QStringLiteral("cli-summary.txt"));
    QDir folder(work.filePath(QStringLiteral("cli-output")));
    for (int i = 0; i < repeats; ++i) {
        // Emptied before each repeat, so every run writes into a fresh folder.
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
            // Leaves the loop rather than the function, so that the output folder is still removed
            // below.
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

// Runs the converters first, then the window on each processor set, then quorvel-cli. The names
// "objcopy" and "srec_cat" are looked up again in printRows and must stay the same in both places.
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
    // Both converters write this file; it goes before the window runs, so it does not take up disk
    // space during them.
    QFile::remove(binary);
    for (const CpuSet &cpus : sets) {
        // Every source line is listed in standard data, whatever its record type.
        rows << window(QStringLiteral("Quorvel standard data"), QStringLiteral("standard"), dump,
                       cpus, summary.lines, 0);
        // For K340 the expected total is the good records only, and the bad ones are expected as
        // errors.
        rows << window(QStringLiteral("Quorvel K340"), QStringLiteral("k340"), dump, cpus,
                       summary.goodRecords, summary.badRecords);
    }
    // The first set is the largest one selected, because main keeps the order of cpuSets and not
    // that of --cores.
    if (!sets.isEmpty()) {
        rows << window(QStringLiteral("Quorvel K340 replacing"), QStringLiteral("k340"), dump,
                       sets.first(), summary.goodRecords, summary.badRecords,
                       OutputFolder::WithEarlierRecordFile);
    }
    // The colon and the arrow are part of the expected text, so a number must match whole: ": 100
    // lines -> " is not found in ": 1100 lines -> ".
    rows << cli(QStringLiteral("quorvel-cli standard"), QStringLiteral("standard"), dump,
                QStringLiteral(": %1 lines -> ").arg(summary.lines));
    rows << cli(QStringLiteral("quorvel-cli K340"), QStringLiteral("k340"), dump,
                QStringLiteral(": %1 lines, %2 good records, %3 bad records -> ")
                    .arg(summary.lines)
                    .arg(summary.goodRecords)
                    .arg(summary.badRecords));
    return rows;
}

// The pointer leads into rows and holds only while that list is alive and unchanged. Returns null
// when no row has the name.
const Measurement *named(const QList<Measurement> &rows, const QString &name)
{
    for (const Measurement &row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

// How many times faster ours is: 2 s against 8 s gives 4. Returns 0 when either side has no time,
// which ratioText shows as a dash.
double speedup(const Measurement &ours, const Measurement *other)
{
    if (!ours.run || !other || !other->run || ours.run->seconds <= 0)
        return 0;
    return other->run->seconds / ours.run->seconds;
}

QString ratioText(double ratio)
{
    return ratio > 0 ? QString::number(ratio, 'f', 2) + QLatin1Char('x') : QStringLiteral("-");
}

// The widths must match those in printRows, or the columns drift apart. A negative width aligns to
// the left.
void printHeader()
{
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11  %12\n")
               .arg("MB", 6)
               .arg("program", -22)
               .arg("cores", 5)
               .arg("seconds", 8)
               .arg("usable s", 8)
               .arg("MB/s", 8)
               .arg("peak MB", 8)
               .arg("RSS/MB", 6)
               .arg("vs objcopy", 10)
               .arg("vs srec_cat", 11)
               .arg("stall ms", 8)
               .arg("check");
}

// Which targets an extractor row is held to at the largest size; empty when none.
QStringList missedTargets(const Measurement &row, const Measurement *objcopy, double megabytes)
{
    QStringList missed;
    const double vsObjcopy = speedup(row, objcopy);
    // Anything but "k340" is held to the standard data target.
    const bool k340 = row.kind == QLatin1String("k340");
    const bool oneCore = row.cpuCount == 1;
    // The "all" row carries its processor count as its label. On a machine with two processors
    // that label is 2, so the row is treated as the set of two and skips the all-cores targets;
    // with one processor it counts as one core.
    const bool allCores = row.cores != QLatin1String("2") && !oneCore;
    if (oneCore && vsObjcopy < (k340 ? kOneCoreK340VsObjcopy : kOneCoreStandardVsObjcopy))
        missed << QStringLiteral("speed on one core");
    if (allCores && k340 && vsObjcopy < kAllCoresK340VsObjcopy)
        missed << QStringLiteral("speed on all cores");
    // The size is that of the file as written, which need not hit the requested one exactly, so
    // dumps up to 1010 MB still count as 1000 MB ones.
    if (megabytes <= kUsableTargetMegabytes * 1.01 && k340 && (oneCore || allCores) &&
        row.usableSeconds > (oneCore ? kUsableSecondsOneCore : kUsableSecondsAllCores))
        missed << QStringLiteral("time to a usable window");
    // Applies to every processor set, the set of two included.
    if (double(row.peakRssKb) / kKilobytesPerMegabyte > kTargetRssPerDumpSize * megabytes)
        missed << QStringLiteral("memory");
    return missed;
}

// Prints the rows of one dump; returns false when an extractor row misses a target.
bool printRows(double megabytes, const QList<Measurement> &rows, bool judge)
{
    const Measurement *objcopy = named(rows, QStringLiteral("objcopy"));
    const Measurement *srecCat = named(rows, QStringLiteral("srec_cat"));
    bool met = true;
    for (const Measurement &row : rows) {
        const bool timed = row.run.has_value();
        const bool extractor = !row.kind.isEmpty();
        const double peakMb = double(row.peakRssKb) / kKilobytesPerMegabyte;
        QString verdict;
        // Other programs are only yardsticks and get no verdict. The text is appended to the check
        // column, as in "ok, targets met".
        if (judge && extractor && timed) {
            const QStringList missed = missedTargets(row, objcopy, megabytes);
            verdict = missed.isEmpty() ? QStringLiteral(", targets met")
                                       : QStringLiteral(", MISSED: ") + missed.join(", ");
            met = met && missed.isEmpty();
        }
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11  %12\n")
                   .arg(megabytes, 6, 'f', 0)
                   .arg(row.name, -22)
                   .arg(row.cores, 5)
                   .arg(timed ? QString::number(row.run->seconds, 'f', 3) : "-", 8)
                   .arg(extractor && timed ? QString::number(row.usableSeconds, 'f', 3) : "-", 8)
                   .arg(timed ? QString::number(megabytes / row.run->seconds, 'f', 1) : "-", 8)
                   .arg(timed ? QString::number(peakMb, 'f', 1) : "-", 8)
                   .arg(timed ? QString::number(peakMb / megabytes, 'f', 2) : "-", 6)
                   .arg(ratioText(speedup(row, objcopy)), 10)
                   .arg(ratioText(speedup(row, srecCat)), 11)
                   .arg(extractor && timed ? QString::number(row.stallMs, 'f', 1) : "-", 8)
                   .arg(row.check + verdict);
        // Puts the finished rows on the terminal before the next dump is made and measured, which
        // can take long.
        out.flush();
    }
    return met;
}

// The content is K340 for every run, those that read it as standard data included. Returning
// destroys the file object, which flushes and closes the dump, so the caller can take its size and
// hand it to child processes. The summary holds the counts that the runs are checked against.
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
    // Decided before the QCoreApplication below exists: a process can have only one application
    // object, and the window run gets the untouched argc and argv.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == kWindowRunFlag)
        return runWindowOnce(argc, argv);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times a whole extraction through the window and quorvel-cli beside objcopy, srec_cat and "
        "cat."));
    parser.addHelpOption();
    const QCommandLineOption sizes("sizes", "Dump sizes in MB, comma-separated.", "list",
                                   "10,100,1000");
    const QCommandLineOption repeat("repeat", "Runs per measurement; the fastest counts.", "n",
                                    "3");
    const QCommandLineOption badShare("bad-share", "Share of bad records in the dumps.", "share",
                                      "0.01");
    const QCommandLineOption workDir("work-dir", "Folder for the dumps (default: a temporary one).",
                                     "folder");
    const QCommandLineOption cores("cores", "Processor sets to run on: all, 2 and 1.", "list",
                                   "all,2,1");
    parser.addOptions({sizes, repeat, badShare, workDir, cores});
    parser.process(app);

    // Must outlive all measurements, since its destructor deletes the folder. A folder named with
    // --work-dir is made when missing and is not deleted at the end.
    QTemporaryDir temporary;
    const QDir work(parser.isSet(workDir) ? parser.value(workDir) : temporary.path());
    if (!work.exists() && !QDir().mkpath(work.path())) {
        QTextStream(stderr) << "cannot make " << work.path() << '\n';
        return 1;
    }
    // Zero, a negative number or text that is no number all become one run.
    const int repeats = std::max(1, parser.value(repeat).toInt());
    const QStringList wantedSets = parser.value(cores).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<CpuSet> sets;
    // Names that match no set are ignored, among them "2" on a machine with one processor.
    for (const CpuSet &set : cpuSets()) {
        if (wantedSets.contains(set.name))
            sets << set;
    }
    Bench bench(QCoreApplication::applicationFilePath(), work, repeats, sets);

    QList<double> megabytesList;
    for (const QString &size : parser.value(sizes).split(QLatin1Char(','), Qt::SkipEmptyParts))
        megabytesList << size.toDouble();
    // Ascending order puts the largest size last, where the choice of what to judge looks for it.
    std::sort(megabytesList.begin(), megabytesList.end());

    out << "K340 dumps from dumpgen, machine number 18; fastest of " << repeats
        << " runs, peak RSS the highest. Quorvel: seconds from the click until the window has "
           "the outcome, usable s until the list has been scrolled to its end and painted, "
           "stall ms the longest the window went unserved meanwhile; quorvel-cli as a whole "
           "process, "
           "its start included; converters on one core.\n";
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
        // Speed and memory ratios use the real file size, not the requested one.
        const double actualMegabytes = double(QFileInfo(dump).size()) / kBytesPerMegabyte;
        // Compares the value and not the position, so a largest size that is listed twice is
        // judged both times.
        const bool judge = megabytes == megabytesList.last();
        // printRows stands on the left of the && so that it still runs, and prints, after an
        // earlier miss.
        met = printRows(actualMegabytes, bench.measure(dump, *summary), judge) && met;
        // Each dump goes before the next is written, so the disk has to hold only one at a time.
        QFile::remove(dump);
    }
    out << "targets at the largest size: one core K340 >= " << kOneCoreK340VsObjcopy
        << "x and standard data >= " << kOneCoreStandardVsObjcopy
        << "x objcopy, all cores K340 >= " << kAllCoresK340VsObjcopy
        << "x objcopy, K340 usable within " << kUsableSecondsAllCores << " s (all cores) and "
        << kUsableSecondsOneCore << " s (one core), peak RSS <= " << kTargetRssPerDumpSize
        << "x the dump: " << (met ? "met" : "MISSED") << '\n';
    // A missed target does not change the exit status; it shows in the last line printed and in
    // the rows of the largest dump.
    return 0;
}
