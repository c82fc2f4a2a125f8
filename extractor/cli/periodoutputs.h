#pragma once

#include "batchoptions.h"

#include <dailysheet.h>
#include <extraction.h>
#include <recordmerge.h>
#include <stafflist.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QTextStream;

// Where the text outputs go as they are formed; each is put in place by its owner at the end.
struct PeriodSinks
{
    std::function<void(const QByteArray &)> csv;     // --csv unless it is a workbook
    std::function<void(const QByteArray &)> rejects; // --rejects
    std::function<void(const QByteArray &)> daily;   // --daily unless it is a workbook
};

// What a run makes of its dumps' records beyond the record files: the --csv, --rejects and
// --daily outputs, of each dump's records or, with --merge, of the merged set, kept to the
// period's days. Dumps come in the order of the command line.
class PeriodOutputs
{
public:
    PeriodOutputs(const BatchOptions &options, PeriodSinks sinks);

    // Reads the staff list; false with the reason on `err`.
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
    // Forms what waited for the last dump (the merged rejects, the daily sheet, the workbooks) and
    // writes the period's summary when one is asked for; false when a file could not be written.
    [[nodiscard]] bool finish(QTextStream &out, QTextStream &err);

private:
    void take(const quorvel::MergedRecord &record);
    QString periodLine() const;
    QByteArray periodJson() const;

    const BatchOptions &m_options;
    const PeriodSinks m_sinks;
    const qint16 m_machineType;
    const bool m_csvIsWorkbook;
    QStringList m_dumps;         // as shown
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
};
