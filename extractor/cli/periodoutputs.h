#pragma once

#include "batchoptions.h"
#include "periodfiles.h"

#include <dailysheet.h>
#include <recordmerge.h>
#include <run/extraction.h>
#include <stafflist.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QTextStream;

// What a run makes of its dumps' records beyond the record files: the --csv, --rejects and
// --daily outputs, of each dump's records or, with --merge, of the merged set, kept to the
// period's days, formed into `files`, which the run commits. Dumps come in the order of the
// command line.
class PeriodOutputs
{
public:
    PeriodOutputs(const BatchOptions &options, PeriodFiles &files);

    // Reads the staff list and begins the --csv text; false with the reason on `err`.
    [[nodiscard]] bool open(QTextStream &err);
    // Whether prepareDump() is given the dump before each one.
    bool comparesDumps() const;
    // What can be made of a dump's records on the thread that extracted it, before its turn
    // comes: their keys for the merge, and how many lie in the period. A dump whose records
    // begin with all of those of the dump before it (`previous`, the one before it on the
    // command line, when it was extracted), as a terminal's memory that has grown since, has
    // only its further records keyed and counted.
    struct PreparedDump
    {
        quorvel::DumpRecordKeys goodKeys;
        qint64 inRange = 0; // of the further records where some are repeated
    };
    [[nodiscard]] PreparedDump prepareDump(const quorvel::ExtractionResult &result,
                                           const quorvel::ExtractionResult *previous) const;
    // A dump's outcome, in its turn; returns how many of its good records lie in the period.
    qint64 addDump(int index, const QString &dump, const quorvel::ExtractionResult &result,
                   PreparedDump prepared);
    // Forms what waited for the last dump (the merged rejects, the daily sheet, the workbooks);
    // why a part cannot be formed, nullopt when all are.
    [[nodiscard]] std::optional<QString> finish();
    // What is odd in the outputs formed (cells whose characters a workbook cannot hold), to be
    // told once they are written.
    const QStringList &warnings() const { return m_warnings; }
    // How many dumps were given, and how many of them were read.
    qsizetype dumpsGiven() const { return m_dumps.size(); }
    qsizetype dumpsRead() const { return m_dumpsRead; }
    // The period's summary when one is asked for, once the run's outputs are committed or not:
    // `notWritten` says why they are not.
    void report(QTextStream &out, const std::optional<QString> &notWritten) const;

private:
    void take(const quorvel::MergedRecord &record);
    QString dumpsText() const;
    QString periodLine(const std::optional<QString> &notWritten) const;
    QByteArray periodJson(const std::optional<QString> &notWritten) const;

    const BatchOptions &m_options;
    PeriodFiles &m_files;
    const qint16 m_machineType;
    const bool m_csvIsWorkbook;
    QStringList m_dumps; // as shown
    qsizetype m_dumpsRead = 0;
    QByteArrayList m_dumpFields; // as CSV fields
    std::optional<quorvel::StaffList> m_staff;
    quorvel::StaffEncoding m_staffEncoding = quorvel::StaffEncoding::Utf8;
    bool needsEachRecord() const;

    quorvel::RecordMerge m_good;
    quorvel::RecordMerge m_bad;
    std::vector<quorvel::MergedRecord> m_mergedBad;
    std::vector<quorvel::MergedRecord> m_workbookRecords;
    std::vector<quorvel::Punch> m_punches;
    QByteArray m_csvRows;
    qint64 m_setSize = 0;
    qint64 m_inRange = 0;
    qint64 m_lastDumpInRange = 0; // good records in the period of the dump added last
    qint64 m_noSuchDate = 0;
    QStringList m_namedNoSuchDates;
    qsizetype m_dailyRows = 0;
    QStringList m_warnings;
};
