/*
 * Turns the records of a run's dumps into the contents of the CSV, rejects and daily outputs, and
 * into the period's summary. After open() has written the CSV header and read the staff list, each
 * dump passes through prepareDump(), which changes no member, and then addDump(), which needs the
 * dumps in command-line order and feeds their good records to take(). take() counts records by
 * date and passes them on to the CSV and the daily punches. finish() writes what needs the whole
 * set, and report() reads the counts gathered on the way. The bytes go to the copies held by
 * PeriodFiles, whose commit() puts them in place.
 */
#include "periodoutputs.h"
#include "clitext.h"

#include "batchreport.h"

#include <dailytable.h>
#include <payrolltext.h>
#include <recordcsv.h>
#include <recordfields.h>
#include <recordtable.h>
#include <sheetcsv.h>
#include <workbookfile.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// Limits the dates named in the summary, not the count in m_noSuchDate.
constexpr qsizetype NamedNoSuchDates = 10;
// CSV rows are gathered up to about this size (1 MiB), so that the unbuffered file is not written
// once for each row.
constexpr qsizetype CsvPieceSize = qsizetype(1) << 20;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Pads with zeros: year 2024, month 3, day 7 give 2024-03-07. The calendar is not asked, so a date
// that does not exist is shown as it was recorded.
QString dateText(const quorvel::RecordFields &fields)
{
    return QStringLiteral("%1-%2-%3")
        .arg(fields.year, 4, 10, QLatin1Char('0'))
        .arg(fields.month, 2, 10, QLatin1Char('0'))
        .arg(fields.day, 2, 10, QLatin1Char('0'));
}

// Whether the first rows of `records` are those of `earlier`, text for text; an empty
// `earlier` is no beginning worth keeping.
bool beginsWith(const quorvel::ListingRows &records, const quorvel::ListingRows &earlier)
{
    return !earlier.isEmpty() && records.beginsWith(earlier);
}

} // namespace

PeriodOutputs::PeriodOutputs(const BatchOptions &options, PeriodFiles &files)
    : m_options(options)
    , m_files(files)
    , m_machineType(quorvel::kindSettings(options.kind).machineType)
    , m_csvIsWorkbook(isWorkbookPath(options.csvPath))
{}

bool PeriodOutputs::open(QTextStream &err)
{
    // A workbook is written whole in finish(), so only plain CSV starts here, with the byte order
    // mark ahead of the header.
    if (m_files.csv().isWanted() && !m_csvIsWorkbook) {
        if (m_options.csvByteOrderMark)
            m_files.csv().write(quorvel::Utf8ByteOrderMark);
        m_files.csv().write(quorvel::recordCsvHeader());
    }
    if (m_options.staffPath.isEmpty())
        return true;
    quorvel::StaffListResult staff =
        quorvel::readStaffFile(m_options.staffPath, m_options.staffEncoding);
    // A file that cannot be read ends here; one that was read but gives no staff list has its
    // warnings printed before the refusal below.
    if (staff.unreadable) {
        err << "quorvel-cli: "
            << QuorvelCli::tr("cannot read the staff list %1: %2")
                   .arg(shown(m_options.staffPath), staff.error)
            << Qt::endl;
        return false;
    }
    for (const QString &warning : staff.warnings)
        err << "quorvel-cli: " << shown(m_options.staffPath) << ": " << warning << Qt::endl;
    if (!staff.staff) {
        err << "quorvel-cli: "
            << QuorvelCli::tr("%1: %2; nothing written")
                   .arg(shown(m_options.staffPath), staff.error)
            << Qt::endl;
        return false;
    }
    m_staff = std::move(staff.staff);
    m_staffEncoding = staff.encoding;
    return true;
}

// Without merging, addDump() goes through the good records one by one only when this holds; merged
// records go to take() in any case.
bool PeriodOutputs::needsEachRecord() const
{
    return !m_options.csvPath.isEmpty() || !m_options.dailyPath.isEmpty() ||
           m_options.reportsPeriod();
}

// Merging needs each dump's keys and a limited range needs its count; with neither, prepareDump()
// has nothing to work out.
bool PeriodOutputs::comparesDumps() const
{
    return m_options.merge || m_options.range.isLimited();
}

// Reads only the options and the machine type, none of what addDump() changes, so later dumps can
// be prepared while earlier ones are added. `previous` may be null, as for the first dump.
PeriodOutputs::PreparedDump
PeriodOutputs::prepareDump(const quorvel::ExtractionResult &result,
                           const quorvel::ExtractionResult *previous) const
{
    if (!result.ok || !comparesDumps())
        return {};
    const quorvel::ListingRows &records = result.listing;
    // When the previous dump's rows open this one, only the rows after them are read. With 1,000
    // rows before and 1,200 now, `repeated` is 1,000 and the loop handles 200, so prepared.inRange
    // covers those 200 alone and addDump() adds the rest.
    const qsizetype repeated = previous && previous->ok && beginsWith(records, previous->listing)
                                   ? previous->listing.size()
                                   : 0;
    PreparedDump prepared{quorvel::DumpRecordKeys(repeated), 0};
    QByteArray text; // one buffer for every row's text
    for (qsizetype row = repeated; row < records.size(); ++row) {
        records.textInto(row, text);
        if (m_options.range.isLimited()) {
            const auto fields = quorvel::recordFields(text, m_machineType, m_options.century);
            if (fields && quorvel::placeOf(*fields, m_options.range) == quorvel::DatePlace::InRange)
                ++prepared.inRange;
        }
        // A row whose fields cannot be read is keyed as well; take() leaves it out later.
        if (m_options.merge)
            prepared.goodKeys.add(text);
    }
    // Keys are sorted before they go to a merged set, as the bad ones are in addDump(); doing it
    // here keeps that work out of the step that takes dumps one after another.
    prepared.goodKeys.sort();
    return prepared;
}

// Returns how many good records lie in the range, 0 for a failed dump. Dumps must come in order,
// since m_lastDumpInRange stands for the one just before.
qint64 PeriodOutputs::addDump(int index, const QString &dump,
                              const quorvel::ExtractionResult &result, PreparedDump prepared)
{
    // A failed dump gets its name too, so m_dumps.size() counts the dumps given while m_dumpsRead
    // counts those that succeeded.
    if (m_dumps.size() <= index) {
        m_dumps.resize(index + 1);
        m_dumpFields.resize(index + 1);
    }
    m_dumps[index] = shown(dump);
    // The name is made into a CSV field once here, not again for each row.
    m_dumpFields[index] = quorvel::csvField(shown(dump).toUtf8());
    if (!result.ok)
        return 0;
    ++m_dumpsRead;

    const quorvel::ListingRows &records = result.listing;
    // If the previous dump had 300 records in range and the rows added since have 50, the result
    // is 350. After a failed dump prepareDump() finds no repeated rows, so the older count left in
    // m_lastDumpInRange is not used.
    const qint64 inRange = prepared.goodKeys.repeatedRows() > 0
                               ? m_lastDumpInRange + prepared.inRange
                               : prepared.inRange;
    m_lastDumpInRange = inRange;
    if (m_options.merge) {
        // The merged set only grows: its records are taken as they come, while later dumps are
        // still being extracted. One buffer takes each row's text, unless a record kept shares it.
        QByteArray text;
        for (const qsizetype row : m_good.addDump(std::move(prepared.goodKeys))) {
            records.textInto(row, text);
            take({text, index, records.lineNumberAt(row)});
        }
        quorvel::DumpRecordKeys badKeys;
        // Each bad record is added in list order, so that a row number coming back from
        // m_bad.addDump() fits badRecords and badRecordLines alike.
        for (const QString &bad : result.badRecords)
            badKeys.add(bad.toLatin1());
        badKeys.sort();
        for (const qsizetype row : m_bad.addDump(std::move(badKeys)))
            m_mergedBad.push_back(
                {result.badRecords[row].toLatin1(), index, result.badRecordLines.value(row)});
        // Merged rejects wait for finish(), and CSV rows still in the buffer wait for more rows or
        // for finish().
        return inRange;
    }
    if (needsEachRecord()) {
        for (qsizetype row = 0; row < records.size(); ++row)
            take({records.textAt(row), index, records.lineNumberAt(row)});
    }
    if (m_files.rejects().isWanted())
        m_files.rejects().write(rejectLines(dump, result));
    if (!m_csvRows.isEmpty()) {
        m_files.csv().write(m_csvRows);
        m_csvRows.clear();
    }
    return inRange;
}

// A record of the set that --csv and --daily hold: each dump's records, or the merged ones.
void PeriodOutputs::take(const quorvel::MergedRecord &record)
{
    // A record without readable fields is left out of the counts too.
    const auto fields = quorvel::recordFields(record.text, m_machineType, m_options.century);
    if (!fields)
        return;
    // Counted before the range is looked at, so the set's size includes records outside the range
    // and those on dates that do not exist.
    ++m_setSize;
    const quorvel::DatePlace place = quorvel::placeOf(*fields, m_options.range);
    if (place == quorvel::DatePlace::OutOfRange)
        return;
    if (place == quorvel::DatePlace::NoSuchDate) {
        ++m_noSuchDate;
        if (m_namedNoSuchDates.size() < NamedNoSuchDates)
            m_namedNoSuchDates << QStringLiteral("%1:%2 (%3)")
                                      .arg(m_dumps.value(record.dump))
                                      .arg(record.line)
                                      .arg(dateText(*fields));
        // A day the calendar lacks is in no period, and no row of the daily sheet.
        if (m_options.range.isLimited())
            return;
    } else {
        ++m_inRange;
        if (!m_options.dailyPath.isEmpty())
            m_punches.push_back(quorvel::Punch::of(*fields));
    }
    // Reached by records in range and, where no range limits the run, also by those on dates that
    // do not exist.
    if (m_csvIsWorkbook) {
        m_workbookRecords.push_back(record);
    } else if (m_files.csv().isWanted()) {
        quorvel::appendRecordCsvRow(m_csvRows, m_dumpFields.value(record.dump), record.line,
                                    *fields);
        if (m_csvRows.size() >= CsvPieceSize) {
            m_files.csv().write(m_csvRows);
            m_csvRows.clear();
        }
    }
}

// Runs once, after the last addDump(), as it moves m_punches away. A workbook's error is returned
// at once; a failed plain write is kept by its PeriodFile and comes out in commit().
std::optional<QString> PeriodOutputs::finish()
{
    if (m_options.merge && m_files.rejects().isWanted()) {
        QByteArray lines;
        for (const quorvel::MergedRecord &record : m_mergedBad)
            lines += m_dumps.value(record.dump).toUtf8() + ':' + QByteArray::number(record.line) +
                     ": " + record.text + "\r\n";
        m_files.rejects().write(lines);
    }
    if (!m_csvRows.isEmpty())
        m_files.csv().write(m_csvRows);

    // Characters that had to be replaced do not fail the workbook; they become a warning.
    const auto writeBook = [&](PeriodFile &file, const QString &sheet,
                               const quorvel::SheetTable &table) -> std::optional<QString> {
        const quorvel::WorkbookWritten book = quorvel::writeWorkbook(file.device(), sheet, table);
        if (book.error)
            return QuorvelCli::tr("cannot write %1: %2").arg(shown(file.path()), *book.error);
        if (!book.replacedCells.empty())
            m_warnings << quorvel::payrolltext::replacedCharacters(file.path(), book.replacedCells);
        return std::nullopt;
    };
    if (m_csvIsWorkbook) {
        if (auto error = writeBook(m_files.csv(), QStringLiteral("records"),
                                   quorvel::recordSheetTable(m_workbookRecords, m_dumps,
                                                             m_machineType, m_options.century)))
            return error;
    }
    if (m_options.dailyPath.isEmpty())
        return std::nullopt;
    // Without a staff list the pointer is null.
    const quorvel::DailySheet sheet = quorvel::buildDailySheet(
        std::move(m_punches),
        {m_options.repeatMinutes, m_staff ? &*m_staff : nullptr, m_options.dayStart});
    // Set before the sheet is written, so that the summary can still give the number of rows when
    // writing fails.
    m_dailyRows = qsizetype(sheet.rows.size());
    const quorvel::SheetTable table = quorvel::dailySheetTable(
        sheet, m_machineType == quorvel::MachineTypeK560, m_options.headings);
    if (isWorkbookPath(m_options.dailyPath))
        return writeBook(m_files.daily(), QStringLiteral("daily"), table);
    m_files.daily().write(quorvel::sheetCsv(table));
    return std::nullopt;
}

void PeriodOutputs::report(QTextStream &out, const std::optional<QString> &notWritten) const
{
    if (!m_options.reportsPeriod())
        return;
    if (m_options.json)
        out << periodJson(notWritten) << Qt::endl;
    else
        out << periodLine(notWritten) << Qt::endl;
}

// The dumps a count covers, where that is not every dump given.
QString PeriodOutputs::dumpsText() const
{
    return QuorvelCli::tr("%1 of %2 dumps").arg(m_dumpsRead).arg(m_dumps.size());
}

// With three dumps given, one failed and merging on, the line may begin "period: 500 good records
// merged from 2 of 3 dumps, 40 repeats left out".
QString PeriodOutputs::periodLine(const std::optional<QString> &notWritten) const
{
    const bool everyDump = m_dumpsRead == m_dumps.size();
    QStringList parts;
    parts << QuorvelCli::tr("%1 good records").arg(m_setSize);
    if (m_options.merge)
        parts.back() +=
            QuorvelCli::tr(" merged from %1, %2 repeats left out")
                .arg(everyDump ? QuorvelCli::tr("%1 dumps").arg(m_dumps.size()) : dumpsText())
                .arg(m_good.repeatsLeftOut());
    else if (!everyDump)
        parts.back() += QuorvelCli::tr(" from %1").arg(dumpsText());
    if (m_options.range.isLimited())
        parts << QuorvelCli::tr("%1 in range").arg(m_inRange);
    if (m_noSuchDate > 0) {
        QString named = QuorvelCli::tr("%1 on dates that do not exist: %2")
                            .arg(m_noSuchDate)
                            .arg(m_namedNoSuchDates.join(QStringLiteral(", ")));
        // With 13 such records ten are named, followed by "and 3 more".
        if (m_noSuchDate > m_namedNoSuchDates.size())
            named += QuorvelCli::tr(" and %1 more").arg(m_noSuchDate - m_namedNoSuchDates.size());
        parts << named;
    }
    if (!m_options.dailyPath.isEmpty() && !notWritten)
        parts << QuorvelCli::tr("%1 daily rows -> %2")
                     .arg(m_dailyRows)
                     .arg(shown(m_options.dailyPath));
    else if (!m_options.dailyPath.isEmpty())
        parts << QuorvelCli::tr("%1 daily rows, not written").arg(m_dailyRows);
    if (m_staff)
        parts << QuorvelCli::tr("staff list %1 read as %2")
                     .arg(shown(m_options.staffPath), quorvel::encodingName(m_staffEncoding));
    return QuorvelCli::tr("period: ") + parts.join(QStringLiteral(", "));
}

// `ok` tells whether the outputs were written, not whether the dumps succeeded; a failed dump
// shows as dumpsRead below dumps. Keys tied to an option appear only when it was given, so a
// reader can tell "not asked" from zero.
QByteArray PeriodOutputs::periodJson(const std::optional<QString> &notWritten) const
{
    QJsonObject period{
        {QStringLiteral("ok"), !notWritten},
        {QStringLiteral("dumps"), qint64(m_dumps.size())},
        {QStringLiteral("dumpsRead"), qint64(m_dumpsRead)},
        {QStringLiteral("goodRecords"), m_setSize},
        {QStringLiteral("noSuchDate"), m_noSuchDate},
        {QStringLiteral("noSuchDateNamed"), QJsonArray::fromStringList(m_namedNoSuchDates)}};
    if (m_options.merge)
        period.insert(QStringLiteral("repeatsLeftOut"), m_good.repeatsLeftOut());
    if (m_options.range.isLimited())
        period.insert(QStringLiteral("inRange"), m_inRange);
    if (!m_options.dailyPath.isEmpty()) {
        period.insert(QStringLiteral("dailyRows"), qint64(m_dailyRows));
        // Null when nothing was written, so the path is given only for a sheet that is there.
        period.insert(QStringLiteral("daily"),
                      notWritten ? QJsonValue() : QJsonValue(shown(m_options.dailyPath)));
    }
    if (m_staff)
        period.insert(QStringLiteral("staffEncoding"), quorvel::encodingName(m_staffEncoding));
    if (notWritten)
        period.insert(QStringLiteral("error"), *notWritten);
    return QJsonDocument(QJsonObject{{QStringLiteral("period"), period}})
        .toJson(QJsonDocument::Compact);
}
