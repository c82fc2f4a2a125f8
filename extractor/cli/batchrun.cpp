#include "batchrun.h"

#include "batchplan.h"
#include "batchreport.h"

#include <listingmodel.h>
#include <outputkind.h>
#include <recordcsv.h>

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

// The CSV rows of one dump's good records, handed on in pieces so that a large dump's rows
// need not all be held at once.
void writeCsvRows(SideFile &csv, const QString &dump, const quorvel::ListingModel &records,
                  qint16 machineType, int century)
{
    constexpr qsizetype PieceSize = qsizetype(1) << 20;
    const QByteArray dumpField = quorvel::csvField(shown(dump).toUtf8());
    QByteArray rows;
    rows.reserve(PieceSize + PieceSize / 8);
    for (int row = 0; row < records.rowCount(); ++row) {
        // The fields are views into the record's text, which must outlive them.
        const QByteArray record = records.textAt(row);
        if (const auto fields = quorvel::recordFields(record, machineType, century))
            quorvel::appendRecordCsvRow(rows, dumpField, records.lineNumberAt(row), *fields);
        if (rows.size() >= PieceSize) {
            csv.write(rows);
            rows.resize(0);
        }
    }
    csv.write(rows);
}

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

    SideFile rejects(options.rejectsPath);
    SideFile csv(options.csvPath);
    if (!rejects.open(err) || !csv.open(err))
        return ExitSomeFailed;
    csv.write(quorvel::recordCsvHeader());

    const qint16 machineType = quorvel::kindSettings(options.kind).machineType;
    int status = ExitAllDone;
    for (const BatchPlan::Item &item : plan.items) {
        quorvel::ListingModel records;
        const quorvel::ExtractionResult result = quorvel::runExtraction(item.request, records);
        if (options.json)
            out << summaryJson(item.dump, options.kind, result) << Qt::endl;
        if (!result.ok) {
            err << "quorvel-cli: " << shown(item.dump) << ": " << result.error << Qt::endl;
            status = ExitSomeFailed;
            continue;
        }
        if (!options.json)
            out << summaryLine(item.dump, options.kind, result) << Qt::endl;
        if (!result.warning.isEmpty())
            err << "quorvel-cli: " << shown(item.dump) << ": " << result.warning << Qt::endl;
        if (rejects.isWanted())
            rejects.write(rejectLines(item.dump, result));
        if (csv.isWanted())
            writeCsvRows(csv, item.dump, records, machineType, options.century);
    }
    if (!rejects.commit(err) || !csv.commit(err))
        status = ExitSomeFailed;
    return status;
}
