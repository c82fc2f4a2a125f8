#include "batchrun.h"
#include "clitext.h"

#include "batchplan.h"
#include "batchreport.h"
#include "dumphandover.h"
#include "periodreport.h"

#include <output/outputkind.h>
#include <run/failure.h>
#include <run/inorderpool.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <algorithm>

#include <chrono>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

namespace {

constexpr int ExitAllDone = 0;
constexpr int ExitSomeFailed = 1;

QString said(const quorvel::Failure &failure)
{
    return quorvel::describe(failure, quorvel::Wording::CommandLine);
}

QString said(const QList<quorvel::Failure> &failures)
{
    return quorvel::describe(failures, quorvel::Wording::CommandLine);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Every folder the run writes into, each once, in one order for every run, so that two runs
// that share folders take their locks in the same order.
QStringList foldersWrittenBy(const BatchPlan &plan, const BatchOptions &options)
{
    QStringList folders;
    const auto add = [&](const QString &folder) {
        const QFileInfo info(folder);
        const QString canonical = info.canonicalFilePath();
        const QString key =
            canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
        if (!folders.contains(key))
            folders << key;
    };
    for (const BatchPlan::Item &item : plan.items)
        add(item.request.outputFolder);
    for (const QString &path : {options.rejectsPath, options.csvPath, options.dailyPath}) {
        if (!path.isEmpty() && path != StandardOutputName)
            add(QFileInfo(path).absolutePath());
    }
    folders.sort();
    return folders;
}

// Locks held on every folder a run writes into, for the whole run, so that two runs on the same
// outputs cannot mix their files. A folder where no lock can be made (no write rights) is left
// unlocked: the run's own writes there fail with their reasons.
class FolderLocks
{
public:
    // Nothing when every lock was taken, else why the run must not go on.
    std::optional<quorvel::Failure> take(const QStringList &folders, std::chrono::milliseconds wait)
    {
        for (const QString &folder : folders) {
            auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(LockName));
            // Only a lock whose process has ended is stale, however long a run takes.
            lock->setStaleLockTime(0);
            if (lock->tryLock(int(wait.count()))) {
                m_locks.push_back(std::move(lock));
                continue;
            }
            if (lock->error() != QLockFile::LockFailedError)
                continue;
            qint64 pid = 0;
            QString host;
            QString program;
            if (!lock->getLockInfo(&pid, &host, &program))
                return quorvel::Failure{.kind = quorvel::FailureKind::FolderLockedByUnknown,
                                        .file = folder};
            return quorvel::Failure{.kind = quorvel::FailureKind::FolderLocked,
                                    .file = folder,
                                    .count = pid,
                                    .names = {program, host}};
        }
        return std::nullopt;
    }

private:
    static constexpr char LockName[] = ".quorvel-cli.lock";
    std::vector<std::unique_ptr<QLockFile>> m_locks;
};

} // namespace

int runBatch(const BatchOptions &options, QTextStream &out, QTextStream &err)
{
    return runBatch(options, out, err, [](const quorvel::ExtractionRequest &request) {
        return quorvel::runExtraction(request);
    });
}

int runBatch(const BatchOptions &options, QTextStream &standardOutput, QTextStream &err,
             const DumpExtraction &extract)
{
    // Standard output may carry a side file; the summaries then go with the messages.
    QTextStream &out = options.csvPath == StandardOutputName ||
                               options.rejectsPath == StandardOutputName ||
                               options.dailyPath == StandardOutputName
                           ? err
                           : standardOutput;
    if (!options.outputFolder.isEmpty() && !QFileInfo(options.outputFolder).isDir()) {
        err << "quorvel-cli: "
            << said(quorvel::Failure{.kind = quorvel::FailureKind::OutputFolderMissing,
                                     .file = options.outputFolder})
            << Qt::endl;
        return ExitSomeFailed;
    }
    const BatchPlan plan = planBatch(options, QTime::currentTime());
    if (plan.refusal) {
        err << "quorvel-cli: " << said(*plan.refusal) << Qt::endl;
        return ExitSomeFailed;
    }
    FolderLocks locks;
    if (const auto held = locks.take(foldersWrittenBy(plan, options), options.lockWait)) {
        err << "quorvel-cli: " << said(*held) << Qt::endl;
        return ExitSomeFailed;
    }
    quorvel::Period period(periodRequest(options));
    const std::optional<quorvel::Failure> refused = period.open();
    for (const quorvel::Failure &warning : period.staffWarnings())
        err << "quorvel-cli: " << describe(warning, quorvel::Wording::CommandLine) << Qt::endl;
    if (refused) {
        err << "quorvel-cli: " << describe(*refused, quorvel::Wording::CommandLine) << Qt::endl;
        return ExitSomeFailed;
    }
    // Once the run is sure to go on, and once for each output folder, not for each dump: with
    // the folder locked no other run of this program leaves temporaries there meanwhile.
    QStringList swept;
    for (const BatchPlan::Item &item : plan.items) {
        if (swept.contains(item.request.outputFolder))
            continue;
        quorvel::removeStaleTemporaries(item.request.outputFolder, options.kind);
        swept << item.request.outputFolder;
    }

    // Several dumps are extracted side by side, each on its share of the processors, and taken
    // in the order of the command line.
    const int processors = std::max(1, QThread::idealThreadCount());
    const int dumpsAtOnce = int(std::min<qsizetype>(plan.items.size(), processors));
    const int workersPerDump = std::max(1, processors / dumpsAtOnce);
    struct DumpOutcome
    {
        DumpHandover::Result result;
        quorvel::Period::PreparedDump prepared;
    };
    // Each dump is prepared beside the one before it, whose records it may repeat.
    DumpHandover handover;
    const bool handsOn = period.comparesDumps();
    int status = ExitAllDone;
    const auto extractEveryDump = [&] {
        quorvel::produceInOrder<DumpOutcome>(
            plan.items.size(), dumpsAtOnce, dumpsAtOnce,
            [&](qint64 index) {
                quorvel::ExtractionRequest request = plan.items[index].request;
                request.removesStaleTemporaries = false;
                if (dumpsAtOnce > 1)
                    request.maxWorkers = workersPerDump;
                const DumpHandover::Result result =
                    handover.handOn(index, handsOn && index + 1 < plan.items.size(), [&] {
                        return std::make_shared<const quorvel::ExtractionResult>(extract(request));
                    });
                DumpHandover::Result previous;
                if (handsOn && index > 0)
                    previous = handover.take(index - 1);
                return DumpOutcome{result, period.prepareDump(*result, previous.get())};
            },
            [&](qint64 index, DumpOutcome &outcome) {
                const BatchPlan::Item &item = plan.items[index];
                const quorvel::ExtractionResult &result = *outcome.result;
                const qint64 inRange =
                    period.addDump(int(index), item.dump, result, std::move(outcome.prepared));
                const std::optional<qint64> shownInRange =
                    options.range.isLimited() ? std::optional(inRange) : std::nullopt;
                const std::optional<DumpMachine> machine =
                    dumpMachine(options.kind, item.request.machineText);
                if (options.json)
                    out << summaryJson(item.dump, options.kind, result, shownInRange, machine)
                        << Qt::endl;
                if (!result.ok) {
                    err << "quorvel-cli: " << shown(item.dump) << ": " << said(result.errors)
                        << Qt::endl;
                    status = ExitSomeFailed;
                    return true;
                }
                if (!options.json)
                    out << summaryLine(item.dump, options.kind, result, shownInRange,
                                       options.machinePerDump() ? machine : std::nullopt)
                        << Qt::endl;
                if (!result.warnings.isEmpty())
                    err << "quorvel-cli: " << shown(item.dump) << ": " << said(result.warnings)
                        << Qt::endl;
                return true;
            });
    };
    // Memory that runs out while a dump's records are prepared or added to the period (or a
    // thread that cannot be had) ends the run: the period's outputs are left as they were, and
    // their copies aside are removed with the period.
    std::optional<quorvel::Failure> lost;
    try {
        extractEveryDump();
    } catch (const std::bad_alloc &) {
        lost = quorvel::Failure{.kind = quorvel::FailureKind::OutOfMemory};
    } catch (const std::system_error &) {
        lost = quorvel::Failure{.kind = quorvel::FailureKind::OutOfMemory};
    }
    if (lost) {
        err << "quorvel-cli: "
            << (period.files().anyWanted()
                    ? notWrittenLine(period, {.failure = lost, .touched = {}})
                    : said(*lost))
            << Qt::endl;
        return ExitSomeFailed;
    }
    // The period's outputs are all written, or all left as they were.
    const quorvel::Period::Outcome finished = period.finish();
    if (finished.failure) {
        status = ExitSomeFailed;
        if (period.files().anyWanted())
            err << "quorvel-cli: " << notWrittenLine(period, finished) << Qt::endl;
    } else {
        for (const quorvel::Failure &warning : period.warnings())
            err << "quorvel-cli: " << describe(warning, quorvel::Wording::CommandLine) << Qt::endl;
    }
    reportPeriod(out, options, period, finished.failure);
    return status;
}
