#include "period.h"

#include "dailysheet.h"
#include "sheetcsv.h"
#include "workbookfile.h"

#include <output/outputkind.h>
#include <records/recordcsv.h>
#include <records/recordfields.h>
#include <run/outofmemory.h>

#include <QDir>

namespace quorvel {

namespace {

constexpr qsizetype NamedNoSuchDates = 10;
constexpr qsizetype CsvPieceSize = qsizetype(1) << 20;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString dateText(const RecordFields &fields)
{
    return QStringLiteral("%1-%2-%3")
        .arg(fields.year, 4, 10, QLatin1Char('0'))
        .arg(fields.month, 2, 10, QLatin1Char('0'))
        .arg(fields.day, 2, 10, QLatin1Char('0'));
}

// Whether the first rows of `records` are those of `earlier`, text for text; an empty
// `earlier` is no beginning worth keeping.
bool beginsWith(const ListingRows &records, const ListingRows &earlier)
{
    return !earlier.isEmpty() && records.beginsWith(earlier);
}

// A dump's name as a rejects line shows it: a line break or another control character in it
// would break the line format, so it and a backslash are written as the malformed-line message
// writes them (\xNN, \\); other characters stay as they are.
QByteArray escapedDumpName(const QString &dump)
{
    constexpr uchar FirstPrintable = 0x20;
    constexpr uchar Delete = 0x7F;
    QByteArray name;
    for (const char c : shown(dump).toUtf8()) {
        const uchar byte = uchar(c);
        if (c == '\\')
            name += "\\\\";
        else if (byte < FirstPrintable || byte == Delete)
            name += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        else
            name += c;
    }
    return name;
}

// A line of the --rejects file: DUMP:LINE: RECORD and CR LF, the dump's name escaped.
QByteArray rejectLine(const QByteArray &escapedName, qint64 line, const QByteArray &record)
{
    return escapedName + ':' + QByteArray::number(line) + ": " + record + "\r\n";
}

// The bad records of a dump for the --rejects file, one line per record.
QByteArray rejectLines(const QString &dump, const ExtractionResult &result)
{
    QByteArray lines;
    const QByteArray name = escapedDumpName(dump);
    for (qsizetype i = 0; i < result.badRecords.size(); ++i)
        lines +=
            rejectLine(name, result.badRecordLines.value(i), result.badRecords.at(i).toLatin1());
    return lines;
}

} // namespace

bool isWorkbookPath(const QString &path)
{
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}

Period::Period(PeriodRequest request)
    : m_request(std::move(request))
    , m_files(m_request.csvPath, m_request.rejectsPath, m_request.dailyPath)
    , m_csvIsWorkbook(isWorkbookPath(m_request.csvPath))
{}

std::optional<Failure> Period::open()
{
    if (auto failure = m_files.open())
        return failure;
    if (m_files.csv().isWanted() && !m_csvIsWorkbook) {
        if (m_request.csvByteOrderMark)
            m_files.csv().write(Utf8ByteOrderMark);
        m_files.csv().write(recordCsvHeader());
    }
    if (m_request.staffPath.isEmpty())
        return std::nullopt;
    StaffListResult staff = readStaffFile(m_request.staffPath, m_request.staffEncoding);
    m_staffWarnings = std::move(staff.warnings);
    if (!staff.staff)
        return staff.failure;
    m_staff = std::move(staff.staff);
    m_staffEncoding = staff.encoding;
    return std::nullopt;
}

bool Period::needsEachRecord() const
{
    return !m_request.csvPath.isEmpty() || !m_request.dailyPath.isEmpty() || m_request.merge ||
           m_request.range.isLimited();
}

bool Period::comparesDumps() const
{
    return m_request.merge || m_request.range.isLimited();
}

std::optional<Period::PreparedDump::Record> Period::preparedRecord(QByteArrayView text) const
{
    const auto time = recordTime(text, m_request.machineType, m_request.century);
    if (!time)
        return std::nullopt;
    return PreparedDump::Record{*time, placeOf(*time, m_request.range)};
}

Period::PreparedDump Period::prepareDump(const ExtractionResult &result,
                                         const ExtractionResult *previous) const
{
    if (!result.ok || !comparesDumps())
        return {};
    const ListingRows &records = result.listing;
    const qsizetype repeated = previous && previous->ok && beginsWith(records, previous->listing)
                                   ? previous->listing.size()
                                   : 0;
    PreparedDump prepared{DumpRecordKeys(repeated), {}, 0};
    const bool counts = m_request.range.isLimited();
    if (counts)
        prepared.records.reserve(size_t(records.size() - repeated));
    QByteArray text; // one buffer for every row's text
    for (qsizetype row = repeated; row < records.size(); ++row) {
        records.textInto(row, text);
        if (counts) {
            const std::optional<PreparedDump::Record> &record =
                prepared.records.emplace_back(preparedRecord(text));
            if (record && record->place == DatePlace::InRange)
                ++prepared.inRange;
        }
        if (m_request.merge)
            prepared.goodKeys.add(text);
    }
    prepared.goodKeys.sort();
    return prepared;
}

void Period::addDumpName(int index, const QString &dump)
{
    if (m_dumps.size() <= index) {
        m_dumps.resize(index + 1);
        m_dumpFields.resize(index + 1);
    }
    m_dumps[index] = shown(dump);
    m_dumpFields[index] = csvField(shown(dump).toUtf8());
}

qint64 Period::addDump(int index, const QString &dump, const ExtractionResult &result,
                       PreparedDump prepared)
{
    addDumpName(index, dump);
    if (!result.ok)
        return 0;
    ++m_dumpsRead;

    const ListingRows &records = result.listing;
    const qsizetype repeated = prepared.goodKeys.repeatedRows();
    const qint64 inRange = (repeated > 0 ? m_lastDumpInRange : 0) + prepared.inRange;
    m_lastDumpInRange = inRange;
    // One buffer takes each row's text, unless a record kept shares it. The fields of the rows
    // that were prepared with their dump are not read again.
    QByteArray text;
    const auto takeRow = [&](qsizetype row) {
        records.textInto(row, text);
        const MergedRecord record{text, index, records.lineNumberAt(row)};
        if (m_request.range.isLimited() && row >= repeated)
            take(record, prepared.records[size_t(row - repeated)]);
        else
            take(record);
    };
    if (m_request.merge) {
        // The merged set only grows: its records are taken as they come, while later dumps are
        // still being extracted.
        for (const qsizetype row : m_good.addDump(std::move(prepared.goodKeys)))
            takeRow(row);
        DumpRecordKeys badKeys;
        for (const QString &bad : result.badRecords)
            badKeys.add(bad.toLatin1());
        badKeys.sort();
        for (const qsizetype row : m_bad.addDump(std::move(badKeys)))
            m_mergedBad.push_back(
                {result.badRecords[row].toLatin1(), index, result.badRecordLines.value(row)});
        return inRange;
    }
    if (needsEachRecord()) {
        for (qsizetype row = 0; row < records.size(); ++row)
            takeRow(row);
    }
    if (m_files.rejects().isWanted())
        m_files.rejects().write(rejectLines(dump, result));
    if (!m_csvRows.isEmpty()) {
        m_files.csv().write(m_csvRows);
        m_csvRows.clear();
    }
    return inRange;
}

void Period::addRecords(const QString &dump, qsizetype count,
                        const std::function<QByteArray(qsizetype)> &textAt)
{
    const int index = int(m_dumps.size());
    addDumpName(index, dump);
    ++m_dumpsRead;
    for (qsizetype row = 0; row < count; ++row)
        take({textAt(row), index, row + 1});
}

void Period::take(const MergedRecord &record)
{
    if (const auto fields = recordFields(record.text, m_request.machineType, m_request.century))
        take(record, *fields, placeOf(*fields, m_request.range));
}

void Period::take(const MergedRecord &record, const std::optional<PreparedDump::Record> &prepared)
{
    if (prepared)
        take(record, recordFieldsOf(record.text, m_request.machineType, prepared->time),
             prepared->place);
}

// A record of the set that the good records' file and the daily sheet hold: each dump's
// records, or the merged ones.
void Period::take(const MergedRecord &record, const RecordFields &fields, DatePlace place)
{
    ++m_setSize;
    if (place == DatePlace::OutOfRange)
        return;
    if (place == DatePlace::NoSuchDate) {
        ++m_noSuchDate;
        if (m_namedNoSuchDates.size() < NamedNoSuchDates)
            m_namedNoSuchDates << QStringLiteral("%1:%2 (%3)")
                                      .arg(m_dumps.value(record.dump), QString::number(record.line),
                                           dateText(fields));
        // A day the calendar lacks is in no period, and no row of the daily sheet.
        if (m_request.range.isLimited())
            return;
    } else {
        ++m_inRange;
        if (!m_request.dailyPath.isEmpty())
            m_punches.push_back(Punch::of(fields));
    }
    if (m_csvIsWorkbook) {
        m_workbookRecords.push_back({record, fields});
    } else if (m_files.csv().isWanted()) {
        appendRecordCsvRow(m_csvRows, m_dumpFields.value(record.dump), record.line, fields);
        if (m_csvRows.size() >= CsvPieceSize) {
            m_files.csv().write(m_csvRows);
            m_csvRows.clear();
        }
    }
}

std::optional<Failure> Period::writeBook(PeriodFile &file, const QString &sheet,
                                         const SheetTable &table)
{
    WorkbookWritten book = writeWorkbook(file.device(), sheet, table);
    if (book.error) {
        book.error->file = file.path();
        return book.error;
    }
    if (!book.replacedCells.empty())
        m_warnings.push_back(replacedCharacters(file.path(), book.replacedCells));
    return std::nullopt;
}

// The outputs that wait for the last dump, written aside; why one cannot be formed.
std::optional<Failure> Period::formLast()
{
    if (m_request.merge && m_files.rejects().isWanted()) {
        QByteArrayList names;
        for (const QString &dump : std::as_const(m_dumps))
            names << escapedDumpName(dump);
        QByteArray lines;
        for (const MergedRecord &record : m_mergedBad)
            lines += rejectLine(names.value(record.dump), record.line, record.text);
        m_files.rejects().write(lines);
    }
    if (!m_csvRows.isEmpty())
        m_files.csv().write(m_csvRows);
    if (m_csvIsWorkbook) {
        if (auto failure =
                writeBook(m_files.csv(), QStringLiteral("records"),
                          recordSheetTable(m_workbookRecords, m_dumps, m_request.machineType)))
            return failure;
    }
    if (m_request.dailyPath.isEmpty())
        return std::nullopt;
    const DailySheet sheet =
        buildDailySheet(std::move(m_punches), {m_request.repeatMinutes,
                                               m_staff ? &*m_staff : nullptr, m_request.dayStart});
    m_dailyRows = qsizetype(sheet.rows.size());
    const SheetTable table =
        dailySheetTable(sheet, m_request.machineType == MachineTypeK560, m_request.headings);
    if (isWorkbookPath(m_request.dailyPath))
        return writeBook(m_files.daily(), QStringLiteral("daily"), table);
    m_files.daily().write(sheetCsv(table));
    return std::nullopt;
}

Period::Outcome Period::finish()
{
    Outcome outcome;
    outcome.failure = formedWithinMemory([this] { return formLast(); });
    // A period that lost a dump would pass for a whole one.
    if (m_dumpsRead < m_dumps.size()) {
        outcome.failure = Failure{.kind = FailureKind::PeriodDumpsNotRead,
                                  .count = m_dumps.size() - m_dumpsRead,
                                  .limit = m_dumps.size()};
    } else if (!outcome.failure) {
        PeriodFiles::Outcome committed = m_files.commit();
        outcome.failure = std::move(committed.error);
        outcome.touched = std::move(committed.touched);
    }
    return outcome;
}

} // namespace quorvel
