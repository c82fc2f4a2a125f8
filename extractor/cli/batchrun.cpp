#include "batchrun.h"
#include "clitext.h"

#include "batchplan.h"
#include "batchreport.h"
#include "dumphandover.h"
#include "periodoutputs.h"

#include <inorderpool.h>
#include <outputkind.h>
#include <recordcsv.h>
#include <sheetcsv.h>

#include <outputtarget.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QThread>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int ExitAllDone = 0;
constexpr int ExitSomeFailed = 1;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A --rejects or --csv file. A regular file is written beside its target and put in place only
// once every dump has been run, so an earlier file is never replaced by a half-written one. A
// pipe, a character device or standard output ("-") is written into as the rows come, since a
// rename would put a regular file in its place; anything else (a folder) is refused.
class SideFile
{
public:
    explicit SideFile(const QString &path)
        : m_path(path)
    {}

    bool open(QTextStream &err)
    {
        if (m_path.isEmpty())
            return true;
        if (m_path == StandardOutputName) {
            m_stream = std::make_unique<QFile>();
            if (m_stream->open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered))
                return true;
            return refuse(err, m_stream->errorString());
        }
        switch (quorvel::outputTargetAt(m_path)) {
        case quorvel::OutputTarget::Replaceable:
            m_saved = std::make_unique<QSaveFile>(m_path);
            if (m_saved->open(QIODevice::WriteOnly))
                return true;
            return refuse(err, m_saved->errorString());
        case quorvel::OutputTarget::Stream:
            m_stream = std::make_unique<QFile>(m_path);
            if (m_stream->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return true;
            return refuse(err, m_stream->errorString());
        case quorvel::OutputTarget::Refused:
            break;
        }
        return refuse(err, QuorvelCli::tr("it is a folder or a device other than a character "
                                          "device, not a file; nothing written"));
    }

    bool isWanted() const { return !m_path.isEmpty(); }

    void write(const QByteArray &bytes)
    {
        if (m_saved) {
            m_saved->write(bytes);
        } else if (m_stream && m_writeError.isEmpty() && m_stream->write(bytes) != bytes.size()) {
            // A full device, or a reader that went away: the rows from here on are lost.
            m_writeError = m_stream->errorString();
        }
    }

    bool commit(QTextStream &err)
    {
        if (m_saved && !m_saved->commit())
            return failed(err, m_saved->errorString());
        if (m_stream) {
            m_stream->close();
            if (!m_writeError.isEmpty())
                return failed(err, m_writeError);
        }
        return true;
    }

private:
    bool refuse(QTextStream &err, const QString &reason)
    {
        err << "quorvel-cli: cannot create " << shown(m_path) << ": " << reason << Qt::endl;
        m_saved.reset();
        m_stream.reset();
        return false;
    }

    bool failed(QTextStream &err, const QString &reason)
    {
        err << "quorvel-cli: cannot write " << shown(m_path) << ": " << reason << Qt::endl;
        return false;
    }

    QString m_path;
    std::unique_ptr<QSaveFile> m_saved;
    std::unique_ptr<QFile> m_stream;
    QString m_writeError;
};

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
    // Empty when every lock was taken, else why the run must not go on.
    QString take(const QStringList &folders, std::chrono::milliseconds wait)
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
            const bool known = lock->getLockInfo(&pid, &host, &program);
            return QuorvelCli::tr("another run (%1) is writing into %2; nothing written. Try "
                                  "again when it has ended")
                .arg(known ? QuorvelCli::tr("%1, process %2 on %3").arg(program).arg(pid).arg(host)
                           : QuorvelCli::tr("its process unknown"),
                     shown(folder));
        }
        return {};
    }

private:
    static constexpr char LockName[] = ".quorvel-cli.lock";
    std::vector<std::unique_ptr<QLockFile>> m_locks;
};

} // namespace

int runBatch(const BatchOptions &options, QTextStream &standardOutput, QTextStream &err)
{
    // Standard output may carry a side file; the summaries then go with the messages.
    QTextStream &out = options.csvPath == StandardOutputName ||
                               options.rejectsPath == StandardOutputName ||
                               options.dailyPath == StandardOutputName
                           ? err
                           : standardOutput;
    if (!options.outputFolder.isEmpty() && !QFileInfo(options.outputFolder).isDir()) {
        err << "quorvel-cli: -o " << shown(options.outputFolder)
            << ": no such folder; nothing written" << Qt::endl;
        return ExitSomeFailed;
    }
    const BatchPlan plan = planBatch(options, QTime::currentTime());
    if (!plan.refusal.isEmpty()) {
        err << "quorvel-cli: " << plan.refusal << Qt::endl;
        return ExitSomeFailed;
    }
    FolderLocks locks;
    if (const QString held = locks.take(foldersWrittenBy(plan, options), options.lockWait);
        !held.isEmpty()) {
        err << "quorvel-cli: " << held << Qt::endl;
        return ExitSomeFailed;
    }
    // Workbooks are written whole at the end; text files are filled as the dumps come.
    SideFile rejects(options.rejectsPath);
    SideFile csv(isWorkbookPath(options.csvPath) ? QString() : options.csvPath);
    SideFile daily(isWorkbookPath(options.dailyPath) ? QString() : options.dailyPath);
    const auto sink = [](SideFile &file) -> std::function<void(const QByteArray &)> {
        if (!file.isWanted())
            return {};
        return [&file](const QByteArray &bytes) { file.write(bytes); };
    };
    PeriodOutputs period(options, {sink(csv), sink(rejects), sink(daily)});
    if (!period.open(err) || !rejects.open(err) || !csv.open(err) || !daily.open(err))
        return ExitSomeFailed;
    // Once the run is sure to go on, and once for each output folder, not for each dump: with
    // the folder locked no other run of this program leaves temporaries there meanwhile.
    QStringList swept;
    for (const BatchPlan::Item &item : plan.items) {
        if (swept.contains(item.request.outputFolder))
            continue;
        quorvel::removeStaleTemporaries(item.request.outputFolder, options.kind);
        swept << item.request.outputFolder;
    }
    if (options.csvByteOrderMark)
        csv.write(quorvel::Utf8ByteOrderMark);
    csv.write(quorvel::recordCsvHeader());

    // Several dumps are extracted side by side, each on its share of the processors, and taken
    // in the order of the command line.
    const int processors = std::max(1, QThread::idealThreadCount());
    const int dumpsAtOnce = int(std::min<qsizetype>(plan.items.size(), processors));
    const int workersPerDump = std::max(1, processors / dumpsAtOnce);
    struct DumpOutcome
    {
        DumpHandover::Result result;
        PeriodOutputs::PreparedDump prepared;
    };
    // Each dump is prepared beside the one before it, whose records it may repeat.
    DumpHandover handover;
    const bool handsOn = period.comparesDumps();
    int status = ExitAllDone;
    quorvel::produceInOrder<DumpOutcome>(
        plan.items.size(), dumpsAtOnce, dumpsAtOnce,
        [&](qint64 index) {
            quorvel::ExtractionRequest request = plan.items[index].request;
            request.removesStaleTemporaries = false;
            if (dumpsAtOnce > 1)
                request.maxWorkers = workersPerDump;
            const auto result =
                std::make_shared<const quorvel::ExtractionResult>(quorvel::runExtraction(request));
            DumpHandover::Result previous;
            if (handsOn && index + 1 < plan.items.size())
                handover.put(index, result);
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
                err << "quorvel-cli: " << shown(item.dump) << ": " << result.error << Qt::endl;
                status = ExitSomeFailed;
                return true;
            }
            if (!options.json)
                out << summaryLine(item.dump, options.kind, result, shownInRange,
                                   options.machinePerDump() ? machine : std::nullopt)
                    << Qt::endl;
            if (!result.warning.isEmpty())
                err << "quorvel-cli: " << shown(item.dump) << ": " << result.warning << Qt::endl;
            return true;
        });
    if (!period.finish(out, err))
        status = ExitSomeFailed;
    if (!rejects.commit(err) || !csv.commit(err) || !daily.commit(err))
        status = ExitSomeFailed;
    return status;
}
