#include "batchrun.h"

#include "batchplan.h"
#include "batchreport.h"
#include "periodoutputs.h"

#include <outputkind.h>
#include <recordcsv.h>
#include <sheetcsv.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace {

constexpr int ExitAllDone = 0;
constexpr int ExitSomeFailed = 1;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A --rejects or --csv file: written beside its target and put in place only once every dump
// has been run, so an earlier file is never replaced by a half-written one.
class SideFile
{
public:
    explicit SideFile(const QString &path)
    {
        if (!path.isEmpty())
            m_file = std::make_unique<QSaveFile>(path);
    }

    bool open(QTextStream &err)
    {
        if (!m_file || m_file->open(QIODevice::WriteOnly))
            return true;
        err << "quorvel-cli: cannot create " << shown(m_file->fileName()) << ": "
            << m_file->errorString() << Qt::endl;
        return false;
    }

    bool isWanted() const { return m_file != nullptr; }

    void write(const QByteArray &bytes)
    {
        if (m_file)
            m_file->write(bytes);
    }

    bool commit(QTextStream &err)
    {
        if (!m_file || m_file->commit())
            return true;
        err << "quorvel-cli: cannot write " << shown(m_file->fileName()) << ": "
            << m_file->errorString() << Qt::endl;
        return false;
    }

private:
    std::unique_ptr<QSaveFile> m_file;
};

} // namespace

int runBatch(const BatchOptions &options, QTextStream &out, QTextStream &err)
{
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
    if (options.csvByteOrderMark)
        csv.write(quorvel::Utf8ByteOrderMark);
    csv.write(quorvel::recordCsvHeader());

    int status = ExitAllDone;
    for (int index = 0; index < plan.items.size(); ++index) {
        const BatchPlan::Item &item = plan.items[index];
        const quorvel::ExtractionResult result = quorvel::runExtraction(item.request);
        const qint64 inRange = period.addDump(index, item.dump, result);
        const std::optional<qint64> shownInRange =
            options.range.isLimited() ? std::optional(inRange) : std::nullopt;
        if (options.json)
            out << summaryJson(item.dump, options.kind, result, shownInRange) << Qt::endl;
        if (!result.ok) {
            err << "quorvel-cli: " << shown(item.dump) << ": " << result.error << Qt::endl;
            status = ExitSomeFailed;
            continue;
        }
        if (!options.json)
            out << summaryLine(item.dump, options.kind, result, shownInRange) << Qt::endl;
        if (!result.warning.isEmpty())
            err << "quorvel-cli: " << shown(item.dump) << ": " << result.warning << Qt::endl;
    }
    if (!period.finish(out, err))
        status = ExitSomeFailed;
    if (!rejects.commit(err) || !csv.commit(err) || !daily.commit(err))
        status = ExitSomeFailed;
    return status;
}
