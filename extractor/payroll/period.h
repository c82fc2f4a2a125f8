#pragma once

#include "dailytable.h"
#include "daterange.h"
#include "periodfiles.h"
#include "recordmerge.h"
#include "recordtable.h"
#include "stafflist.h"

#include <run/extraction.h>
#include <run/failure.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace quorvel {

// What a payroll period is made of and where it goes: the records of the dumps (each dump's, or
// with `merge` the merged set), kept to `range`, and the outputs they are written to. An empty
// path asks for no such output.
struct PeriodRequest
{
    qint16 machineType = 0;
    int century = 20;
    bool merge = false;
    DateRange range;
    QString csvPath; // the good records; .xlsx for a workbook
    bool csvByteOrderMark = false;
    QString rejectsPath;
    QString dailyPath; // .csv or .xlsx
    QString staffPath;
    std::optional<StaffEncoding> staffEncoding; // none: told from the file
    int repeatMinutes = 2;
    int dayStart = 0; // seconds after midnight; the staff list's day_start goes first
    SheetLanguage headings = SheetLanguage::English;
};

// Whether a --csv or --daily file is written as a workbook rather than as text.
[[nodiscard]] bool isWorkbookPath(const QString &path);

// A payroll period, for quorvel-cli and the window's export alike: it reads and checks the staff
// list, takes the dumps' records in the order they were given, keeps them to the range and the
// working days, merges them, forms the sheets and writes every output whole or none at all.
// What it found is there to be reported once it is done.
class Period
{
public:
    explicit Period(PeriodRequest request);

    // Makes each output's copy aside and reads the staff list: why the period cannot be formed,
    // nullopt when it can.
    [[nodiscard]] std::optional<Failure> open();
    // What is odd in the staff list that was read.
    const std::vector<Failure> &staffWarnings() const { return m_staffWarnings; }
    // Whether prepareDump() is given the dump before each one.
    bool comparesDumps() const;
    // What can be made of a dump's records on the thread that extracted it, before its turn
    // comes: their keys for the merge, and with a range each record's fields, read there once
    // for every use, and how many lie in the period. A dump whose records begin with all of
    // those of the dump before it (`previous`, the one before it when it was extracted), as a
    // terminal's memory that has grown since, has only its further records prepared.
    struct PreparedDump
    {
        // A record's fields without their texts, which its row gives again, and where its date
        // lies.
        struct Record
        {
            RecordTime time;
            DatePlace place = DatePlace::OutOfRange;
        };
        DumpRecordKeys goodKeys;
        // From the row after the repeated ones on; none for a row that is no record of the kind.
        std::vector<std::optional<Record>> records;
        qint64 inRange = 0; // of the further records where some are repeated
    };
    [[nodiscard]] PreparedDump prepareDump(const ExtractionResult &result,
                                           const ExtractionResult *previous) const;
    // A dump's outcome, in its turn (`index` its place among the dumps given); returns how many
    // of its good records lie in the period.
    qint64 addDump(int index, const QString &dump, const ExtractionResult &result,
                   PreparedDump prepared);
    // The good records of a dump that was read elsewhere (the window's list), record `row` being
    // textAt(row), as the period's next dump.
    void addRecords(const QString &dump, qsizetype count,
                    const std::function<QByteArray(qsizetype)> &textAt);

    struct Outcome
    {
        std::optional<Failure> failure; // why the outputs are not written
        QStringList touched; // the outputs changed all the same: a stream given part of its bytes
    };
    // Forms what waited for the last dump (the merged rejects, the daily sheet, the workbooks)
    // and puts every output in place, unless a dump given could not be read.
    [[nodiscard]] Outcome finish();
    // What is odd in the outputs written (cells whose characters a workbook cannot hold).
    const std::vector<Failure> &warnings() const { return m_warnings; }

    const PeriodRequest &request() const { return m_request; }
    const PeriodFiles &files() const { return m_files; }
    // How many dumps were given, and how many of them were read.
    qsizetype dumpsGiven() const { return m_dumps.size(); }
    qsizetype dumpsRead() const { return m_dumpsRead; }
    qint64 goodRecords() const { return m_setSize; }
    qint64 repeatsLeftOut() const { return m_good.repeatsLeftOut(); }
    qint64 inRange() const { return m_inRange; }
    // Records on dates the calendar lacks, the first ones named as DUMP:LINE (DATE).
    qint64 noSuchDate() const { return m_noSuchDate; }
    const QStringList &namedNoSuchDates() const { return m_namedNoSuchDates; }
    qsizetype dailyRows() const { return m_dailyRows; }
    // The encoding the staff list was read in; none without a list.
    std::optional<StaffEncoding> staffEncoding() const { return m_staffEncoding; }

private:
    bool needsEachRecord() const;
    void addDumpName(int index, const QString &dump);
    // What prepareDump() keeps of a record's text.
    std::optional<PreparedDump::Record> preparedRecord(QByteArrayView text) const;
    // A record of a dump or of the window's list, in its turn: its fields as they were prepared,
    // or read now.
    void take(const MergedRecord &record, const std::optional<PreparedDump::Record> &prepared);
    void take(const MergedRecord &record);
    void take(const MergedRecord &record, const RecordFields &fields, DatePlace place);
    std::optional<Failure> writeBook(PeriodFile &file, const QString &sheet,
                                     const SheetTable &table);
    std::optional<Failure> formLast();

    const PeriodRequest m_request;
    PeriodFiles m_files;
    const bool m_csvIsWorkbook;
    QStringList m_dumps; // as shown
    qsizetype m_dumpsRead = 0;
    QByteArrayList m_dumpFields; // as CSV fields
    std::optional<StaffList> m_staff;
    std::optional<StaffEncoding> m_staffEncoding;
    std::vector<Failure> m_staffWarnings;

    RecordMerge m_good;
    RecordMerge m_bad;
    std::vector<MergedRecord> m_mergedBad;
    std::vector<ParsedRecord> m_workbookRecords;
    std::vector<Punch> m_punches;
    QByteArray m_csvRows;
    qint64 m_setSize = 0;
    qint64 m_inRange = 0;
    qint64 m_lastDumpInRange = 0; // good records in the period of the dump added last
    qint64 m_noSuchDate = 0;
    QStringList m_namedNoSuchDates;
    qsizetype m_dailyRows = 0;
    std::vector<Failure> m_warnings;
};

} // namespace quorvel
