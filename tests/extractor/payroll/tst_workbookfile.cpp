/*
 * Builds sheet tables, writes them as .xlsx workbooks and checks what other programs make of them.
 * Tables come from punches and a staff list through buildDailySheet and dailySheetTable, or are
 * put together by hand with a fillRow callback. The local writeWorkbook sends them to disk or into
 * a pipe, then a Python script reads the file back as JSON, which is flattened into one short
 * string per cell for comparison; one test has a spreadsheet program convert the file to CSV
 * instead. Several tests leave their workbooks in one shared temporary folder, and a later test
 * compares that folder's whole listing, so the order of the slots matters.
 */
#include "dailysheet.h"
#include "dailytable.h"
#include "periodfiles.h"
#include "sheetxml.h"
#include "stafflist.h"
#include "workbookfile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

#include <thread>

using namespace quorvel;

namespace {

// A workbook written as a period's output: aside, and put in place once whole.
WorkbookWritten writeWorkbook(const QString &path, const QString &sheetName,
                              const SheetTable &table)
{
    // Only the third path is given, so the workbook is the one output of this period.
    PeriodFiles files({}, {}, path);
    if (auto failure = files.open())
        return {failure, {}};
    // Qualified because this helper has the same name as the library function it calls.
    WorkbookWritten written = quorvel::writeWorkbook(files.daily().device(), sheetName, table);
    // Commit runs only after a write without error, so a half-written workbook never takes the
    // place of the file at path. A failure of the commit itself is reported through the same
    // field, and replacedCells is kept either way.
    if (!written.error)
        written.error = files.commit().error;
    return written;
}

// Why a workbook was not written, as the window puts it.
std::optional<QString> errorOf(const WorkbookWritten &written)
{
    // No error stays nullopt rather than an empty text, so callers can test the result itself for
    // failure.
    if (!written.error)
        return std::nullopt;
    return describe(*written.error, Wording::Window);
}

} // namespace

namespace {

// The workbook as another program reads it back.
QJsonObject readBack(const QString &path)
{
    QProcess reader;
    // PYTHON3 and READ_WORKBOOK are string macros that have to be defined when this file is
    // compiled.
    reader.start(QStringLiteral(PYTHON3), {QStringLiteral(READ_WORKBOOK), path});
    // A reader that fails to start, takes over a minute or exits with an error gives an empty
    // object. Callers then see no rows, so their comparisons fail, and the warning carries what
    // the script said.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        qWarning() << reader.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// A cell as "type value format", and * after it when bold.
QString cellSummary(const QJsonValue &cell)
{
    // The script gives each cell as an array: type, value, format, bold. An empty cell has no
    // value to print, which leaves two blanks in a row, as in "empty  General".
    const QJsonArray parts = cell.toArray();
    // One arg call with all four strings fills the places in a single pass, so a %1 inside a
    // cell's own text is not taken for a place to fill.
    return QStringLiteral("%1 %2 %3%4")
        .arg(parts[0].toString(), parts[1].toVariant().toString(), parts[2].toString(),
             parts[3].toBool() ? QStringLiteral("*") : QString());
}

// Row 0 of the result is the heading, so row n of a table is found at index n + 1. A book that
// could not be read gives an empty list.
QList<QStringList> cellSummaries(const QJsonObject &book)
{
    QList<QStringList> rows;
    for (const QJsonValue &row : book.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells << cellSummary(cell);
        rows << cells;
    }
    return rows;
}

// The time is given as seconds since midnight, so 8 * 3600 + 60 is 08:01:00.
Punch punch(QDate date, int second, const char *identifier, const char *machine = "12")
{
    return Punch::of(date, second, identifier, machine);
}

} // namespace

// Qt Test runs the slots in the order they are declared. A slot with a _data partner runs once for
// each row of that table, and the same object serves them all, so files left in m_dir stay there
// for the slots that follow.
class TestWorkbookFile : public QObject
{
    Q_OBJECT

private slots:
    void dailySheetReadBack_data();
    void dailySheetReadBack();
    void recordsWithATextCell();
    void spreadsheetProgramShowsTheSheet();
    void rowsInOrderAcrossBlocks();
    void textsAsWritten_data();
    void textsAsWritten();
    void datesAtTheCalendarsStart_data();
    void datesAtTheCalendarsStart();
    // Has to stay after the slots that write into m_dir, since it expects their files by name; run
    // by itself it finds only its own file.
    void refusalKeepsTheEarlierFile();
    void intoAPipeAndNotOverAFolder();
    void columnWidthsOfNumbers_data();
    void columnWidthsOfNumbers();

private:
    // Lives as long as the test object, and is removed with its files at the end. Tests whose
    // extra files would disturb the listing use a folder of their own.
    QTemporaryDir m_dir;
};

// Both rows use the same four punches, on two days. The id 000009 is not in the staff list, so its
// name and 部门 cells are empty and its flags include unknown-id.
void TestWorkbookFile::dailySheetReadBack_data()
{
    QTest::addColumn<bool>("withSeconds");
    QTest::addColumn<QList<QStringList>>("cells");

    // Every heading is bold text; the last one comes from the staff list's own extra column.
    const QStringList headings{
        "text date General*",  "text id General*",   "text name General*",    "text first General*",
        "text last General*",  "text span General*", "text punches General*", "text times General*",
        "text flags General*", "text 部门 General*"};
    // Spans are held in seconds: 17:31:00 less 08:00:00 is 9 h 31 min, or 34260. The id is text,
    // which keeps its leading zeros.
    QTest::newRow("minutes")
        << false
        << QList<QStringList>{headings,
                              {"datetime 2026-03-02T00:00:00 yyyy-mm-dd", "text 001234 General",
                               "text 张三 General", "time 08:00:00 hh:mm", "time 17:31:00 hh:mm",
                               "duration 34260 [h]:mm", "number 3 General",
                               "text 08:00 08:01 17:31 General", "text repeat General",
                               "text 财务部 General"},
                              {"datetime 2026-03-03T00:00:00 yyyy-mm-dd", "text 000009 General",
                               "empty  General", "time 23:59:00 hh:mm", "time 23:59:00 hh:mm",
                               "duration 0 [h]:mm", "number 1 General", "text 23:59 General",
                               "text single unknown-id General", "empty  General"}};
    // Here the span is 17:31:59 less 08:00:05, or 34314 seconds. Its format stays [h]:mm although
    // the times now show seconds.
    QTest::newRow("seconds")
        << true
        << QList<QStringList>{headings,
                              {"datetime 2026-03-02T00:00:00 yyyy-mm-dd", "text 001234 General",
                               "text 张三 General", "time 08:00:05 hh:mm:ss",
                               "time 17:31:59 hh:mm:ss", "duration 34314 [h]:mm",
                               "number 3 General", "text 08:00:05 08:01:00 17:31:59 General",
                               "text repeat General", "text 财务部 General"},
                              {"datetime 2026-03-03T00:00:00 yyyy-mm-dd", "text 000009 General",
                               "empty  General", "time 23:59:59 hh:mm:ss", "time 23:59:59 hh:mm:ss",
                               "duration 0 [h]:mm", "number 1 General", "text 23:59:59 General",
                               "text single unknown-id General", "empty  General"}};
}

void TestWorkbookFile::dailySheetReadBack()
{
    QFETCH(bool, withSeconds);
    QFETCH(QList<QStringList>, cells);

    // Multiplies the odd seconds of the punches: with 0 they fall on whole minutes, with 1 the
    // first is at 08:00:05 and the last at 23:59:59. It also names the file, daily-0 or daily-1.
    const int s = withSeconds ? 1 : 0;
    const QDate day(2026, 3, 2);
    // The list has 1234 and the punches 001234; the expected name shows that the two are matched
    // despite the zeros.
    const StaffListResult staff = readStaffList("id,name,部门\n1234,张三,财务部\n");
    // Checked before the dereference below, which needs a list to be there.
    QVERIFY(staff.staff);
    const DailySheet sheet = buildDailySheet(
        {punch(day, 8 * 3600 + 5 * s, "001234"), punch(day, 8 * 3600 + 60, "001234"),
         punch(day, 17 * 3600 + 31 * 60 + 59 * s, "001234"),
         punch(day.addDays(1), 23 * 3600 + 59 * 60 + 59 * s, "000009")},
        {2, &*staff.staff});
    const QString path = m_dir.filePath(QStringLiteral("daily-%1.xlsx").arg(s));
    const std::optional<QString> error =
        errorOf(writeWorkbook(path, QStringLiteral("考勤"), dailySheetTable(sheet, withSeconds)));
    QVERIFY2(!error, qPrintable(error.value_or(QString())));

    const QJsonObject book = readBack(path);
    QVERIFY(!book.isEmpty());
    QCOMPARE(book.value("sheets").toArray().toVariantList(), QVariantList{"考勤"});
    // A2 as the first cell that scrolls means that the heading row alone is frozen.
    QCOMPARE(book.value("frozen").toString(), "A2");
    QCOMPARE(book.value("filter").toString(), "I1:I3"); // the flags column
    QCOMPARE(cellSummaries(book), cells);
    // Wide enough for the longest text of each column: the times, the flags, the heading.
    const QJsonObject widths = book.value("widths").toObject();
    // Three times of eight characters and two blanks make 26; with five characters each they make
    // 17.
    QVERIFY(widths.value("H").toDouble() >= (withSeconds ? 26 : 17));
    QVERIFY(widths.value("I").toDouble() >= 18);
    QVERIFY(widths.value("J").toDouble() >= 6); // 财务部 takes six widths
    QVERIFY(widths.value("A").toDouble() >= 10);
}

// A spreadsheet program, converting the workbook to CSV, shows each cell in its format: what
// payroll sees when opening the file.
void TestWorkbookFile::spreadsheetProgramShowsTheSheet()
{
    const QDate day(2026, 3, 2);
    // A literal escape shows as written; U+FFFF, which XML cannot hold, as U+FFFD, and the rows
    // after it are all there.
    const StaffListResult staff =
        readStaffList("id,name,部门\n1234,张三,财务部\n9,王_x0041_\xEF\xBF\xBF,\n");
    QVERIFY(staff.staff);
    const DailySheet sheet =
        buildDailySheet({punch(day, 8 * 3600, "001234"), punch(day, 8 * 3600 + 60, "001234"),
                         punch(day, 17 * 3600 + 31 * 60, "001234"),
                         punch(day.addDays(1), 23 * 3600 + 59 * 60, "000009")},
                        {2, &*staff.staff});
    // A folder of its own, as the program's profile and the CSV land here too and would otherwise
    // show up in the listing of m_dir.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("daily.xlsx"));
    const WorkbookWritten written =
        writeWorkbook(path, QStringLiteral("考勤"), dailySheetTable(sheet, false));
    QVERIFY(!written.error);
    // C is the name column, and row 3 is the second employee, below the heading and 001234. The
    // literal escape in the same name is kept as text, so it is not what puts the cell on the
    // list.
    QCOMPARE(written.replacedCells, std::vector<QByteArray>(1, "C3"));

    QProcess office;
    office.setWorkingDirectory(dir.path());
    // The program gets a fresh profile inside the temporary folder, so the run neither depends on
    // the user's settings nor changes them.
    office.start(
        QStringLiteral(SPREADSHEET_PROGRAM),
        {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
         "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
         dir.path(), path});
    QVERIFY(office.waitForFinished(120000));
    QCOMPARE(office.exitCode(), 0);
    // The converter keeps the base name, so daily.xlsx becomes daily.csv in the same folder.
    QFile csv(dir.filePath(QStringLiteral("daily.csv")));
    // The exit code alone does not show that a file was written; if there is none, the program's
    // own messages explain the failure.
    QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(office.readAllStandardError()));
    QCOMPARE(
        QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts),
        (QStringList{"date,id,name,first,last,span,punches,times,flags,部门",
                     "2026-03-02,001234,张三,08:00,17:31,9:31,3,08:00 08:01 17:31,repeat,财务部",
                     "2026-03-03,000009,王_x0041_\uFFFD,23:59,23:59,0:00,1,23:59,single,"}));
}

// A date the calendar lacks cannot be a date cell: it is written as its text.
void TestWorkbookFile::recordsWithATextCell()
{
    SheetTable table;
    table.columns = {{"line", CellKind::Number, false}, {"datetime", CellKind::DateTime, false}};
    table.rowCount = 2;
    // Both rows go into a DateTime column: the first as a QDateTime, the second as a string,
    // because QDate has no 31 February to hold.
    table.fillRow = [](qsizetype row, QVariantList &cells) {
        cells = row == 0
                    ? QVariantList{qint64(7), QDateTime(QDate(2006, 8, 31), QTime(12, 0), Qt::UTC)}
                    : QVariantList{qint64(8), QStringLiteral("2006-02-31T12:00")};
    };
    const QString path = m_dir.filePath(QStringLiteral("records.xlsx"));
    QVERIFY(!errorOf(writeWorkbook(path, QStringLiteral("records"), table)));
    const QJsonObject book = readBack(path);
    // The column's kind does not force the format: the string cell comes back as General, next to
    // a real date cell in the same column.
    QCOMPARE(
        cellSummaries(book),
        (QList<QStringList>{{"text line General*", "text datetime General*"},
                            {"number 7 General", "datetime 2006-08-31T12:00:00 yyyy-mm-dd hh:mm"},
                            {"number 8 General", "text 2006-02-31T12:00 General"}}));
    // This table names no column to filter by, so the sheet has no filter, unlike the daily sheet.
    QCOMPARE(book.value("filter").toString(), QString());
}

// Rows are made ready in blocks side by side and written in order: every row where it
// belongs, each column as wide as its widest text in any block.
void TestWorkbookFile::rowsInOrderAcrossBlocks()
{
    constexpr qsizetype Rows = 5000;
    // Must not leave 3 when divided by 7, or the wide text would be replaced by an empty cell
    // below. 4321 is 7 * 617 + 2, so it stays.
    constexpr qsizetype Widest = 4321;
    SheetTable table;
    table.columns = {{"n", CellKind::Number, false},
                     {"text", CellKind::Text, false},
                     {"at", CellKind::Time, true}};
    table.rowCount = Rows;
    // Each row is worked out from its number alone, with nothing captured that changes, so the
    // result does not depend on the order in which rows are asked for.
    table.fillRow = [](qsizetype row, QVariantList &cells) {
        const QString text = row == Widest ? QString(40, u'w') : QStringLiteral("r%1").arg(row);
        // The time differs from row to row and gives away a misplaced one: row 3 is 51 seconds,
        // 00:00:51, with an empty text, and the last row, 4999, is 84983 seconds, 23:36:23.
        cells = {qint64(row), row % 7 == 3 ? QVariant() : QVariant(text), int(row * 17 % 86400)};
    };
    const QString path = m_dir.filePath(QStringLiteral("blocks.xlsx"));
    const std::optional<QString> error = errorOf(writeWorkbook(path, QStringLiteral("n"), table));
    QVERIFY2(!error, qPrintable(error.value_or(QString())));

    const QJsonObject book = readBack(path);
    const QList<QStringList> rows = cellSummaries(book);
    QCOMPARE(rows.size(), Rows + 1);
    for (qsizetype row = 0; row < Rows; ++row) {
        const QString text = row == Widest ? QString(40, u'w') : QStringLiteral("r%1").arg(row);
        const QStringList expected{
            QStringLiteral("number %1 General").arg(row),
            row % 7 == 3 ? QStringLiteral("empty  General")
                         : QStringLiteral("text %1 General").arg(text),
            QStringLiteral("time %1 hh:mm:ss")
                .arg(QTime(0, 0).addSecs(row * 17 % 86400).toString(Qt::ISODate))};
        // The offset of one skips the heading. QCOMPARE is reached only for a row that differs,
        // and then prints both sides and ends the test.
        if (rows[row + 1] != expected)
            QCOMPARE(rows[row + 1], expected);
    }
    QVERIFY(book.value("widths").toObject().value("B").toDouble() >= 40);
}

// The expected text is what the Python reader shows, which for some rows is the escape and not the
// character. The control character row splits its literal in two because \x01b would be read as a
// single hex escape.
void TestWorkbookFile::textsAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("replaced"); // and the cell named for it

    QTest::newRow("markup") << "R&D <east> \"wing\""
                            << "R&D <east> \"wing\"" << false;
    // Blanks at the ends are easily lost, since XML readers of a sheet may trim them unless told
    // to keep them.
    QTest::newRow("blanks at both ends") << "  张 三 "
                                         << "  张 三 " << false;
    QTest::newRow("tab and line feed") << "a\tb\nc"
                                       << "a\tb\nc" << false;
    // XML cannot hold these: a spreadsheet program turns the escape back into the character.
    QTest::newRow("control characters") << "a\x01"
                                           "b\rc"
                                        << "a_x0001_b_x000D_c" << false;
    QTest::newRow("beyond the basic plane") << "𠀋 Ω"
                                            << "𠀋 Ω" << false;
    // A reader that turns escapes back shows _x0041_; this one shows what the file holds.
    QTest::newRow("a literal escape") << "_x0041_"
                                      << "_x005F_x0041_" << false;
    // Two characters are replaced in this text, yet its cell is expected once in replacedCells:
    // the list names cells and does not count characters.
    QTest::newRow("U+FFFE and U+FFFF") << QString::fromUtf16(u"王\uFFFE五\uFFFF")
                                       << QString::fromUtf16(u"王\uFFFD五\uFFFD") << true;
    QTest::newRow("a lone surrogate")
        << QString(QChar(0xD800)) + u'x' << QString::fromUtf16(u"\uFFFDx") << true;
}

void TestWorkbookFile::textsAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, replaced);

    SheetTable table;
    table.columns = {{"n", CellKind::Number, false}, {"name", CellKind::Text, false}};
    table.rowCount = 3;
    // Captures text by reference, which holds because the table is used only within this function.
    table.fillRow = [&](qsizetype row, QVariantList &cells) { cells = {qint64(row), text}; };
    // Each data row writes the same file again, so from the second one on a finished workbook is
    // replaced by the next.
    const QString path = m_dir.filePath(QStringLiteral("texts.xlsx"));
    const WorkbookWritten written = writeWorkbook(path, QStringLiteral("n"), table);
    QVERIFY2(!written.error, qPrintable(errorOf(written).value_or(QString())));
    // The same text stands in all three rows of column B, below the heading in row 1.
    const std::vector<QByteArray> cells{"B2", "B3", "B4"};
    QCOMPARE(written.replacedCells, replaced ? cells : std::vector<QByteArray>());
    const QList<QStringList> rows = cellSummaries(readBack(path));
    // Heading and three rows: a character that broke the XML would cost the rows after it, and the
    // last row is the one compared.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3], (QStringList{"number 2 General", "text " + expected + " General"}));
}

void TestWorkbookFile::datesAtTheCalendarsStart_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    // The spreadsheet counts a 29 February 1900 that never was: the days on either side of it
    // are one day number apart from where a plain count would put them.
    QTest::newRow("1 January 1900") << QDate(1900, 1, 1) << "datetime 1900-01-01T00:00:00";
    // This is day 59 and 1 March is day 61, since 60 belongs to the day that never was. Without
    // the step between them, one side would come back a day off.
    QTest::newRow("28 February 1900") << QDate(1900, 2, 28) << "datetime 1900-02-28T00:00:00";
    QTest::newRow("1 March 1900") << QDate(1900, 3, 1) << "datetime 1900-03-01T00:00:00";
    // A leap day that did exist, as 2000 divides by 400, well past the step of 1900.
    QTest::newRow("29 February 2000") << QDate(2000, 2, 29) << "datetime 2000-02-29T00:00:00";
    // Before its first day it has no date cell: the date goes in as its text.
    QTest::newRow("31 December 1899") << QDate(1899, 12, 31) << "text 1899-12-31";
}

void TestWorkbookFile::datesAtTheCalendarsStart()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);

    SheetTable table;
    table.columns = {{"date", CellKind::Date, false}, {"at", CellKind::DateTime, false}};
    table.rowCount = 1;
    table.fillRow = [&](qsizetype, QVariantList &cells) {
        cells = {date, QDateTime(date, QTime(7, 30), Qt::UTC)};
    };
    const QString path = m_dir.filePath(QStringLiteral("dates.xlsx"));
    const std::optional<QString> error = errorOf(writeWorkbook(path, QStringLiteral("n"), table));
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    const QList<QStringList> rows = cellSummaries(readBack(path));
    QCOMPARE(rows.size(), 2);
    const bool asText = expected.startsWith(u"text");
    // One expected string serves both columns. For a date cell the midnight time is exchanged for
    // 07:30; for "text 1899-12-31" there is nothing to exchange, so T07:30 is added and the second
    // cell is "text 1899-12-31T07:30 General".
    QCOMPARE(rows[1], (QStringList{expected + (asText ? " General" : " yyyy-mm-dd"),
                                   QString(expected).replace("T00:00:00", "T07:30:00") +
                                       (asText ? "T07:30 General" : " yyyy-mm-dd hh:mm")}));
}

// Three writes must fail, the first two aimed at a file that already exists. Afterwards that file
// has to hold its old bytes, and no leftover may lie beside it.
void TestWorkbookFile::refusalKeepsTheEarlierFile()
{
    const QString path = m_dir.filePath(QStringLiteral("earlier.xlsx"));
    QFile earlier(path);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();

    SheetTable tooLong;
    tooLong.columns = {{"n", CellKind::Number, false}};
    tooLong.rowCount = WorkbookMaxRows; // one more than fits below the heading
    tooLong.fillRow = [](qsizetype, QVariantList &cells) { cells = {qint64(1)}; };
    const std::optional<QString> error = errorOf(writeWorkbook(path, QStringLiteral("n"), tooLong));
    QVERIFY(error);
    // The message gives the number of rows that fit, which is one less than WorkbookMaxRows
    // because of the heading.
    QVERIFY2(error->contains(u"1048575"), qPrintable(*error));

    SheetTable longText;
    longText.columns = {{"n", CellKind::Number, false}, {"text", CellKind::Text, false}};
    longText.rowCount = 5000;
    longText.fillRow = [](qsizetype row, QVariantList &cells) {
        // One character more than a cell takes. Row 4321 counts from 0 below the heading, so the
        // sheet calls it 4323 and the message has to name B4323.
        cells = {qint64(row), row == 4321 ? QString(32768, u'x') : QStringLiteral("ok")};
    };
    const std::optional<QString> tooLongText =
        errorOf(writeWorkbook(path, QStringLiteral("n"), longText));
    QVERIFY(tooLongText);
    QVERIFY2(tooLongText->contains(u"B4323") && tooLongText->contains(u"32767"),
             qPrintable(*tooLongText));

    // The table is valid and has no rows, so its empty fillRow is not what fails here; the folder
    // in the path does not exist.
    const std::optional<QString> noFolder = errorOf(
        writeWorkbook(m_dir.filePath(QStringLiteral("missing/daily.xlsx")), QStringLiteral("n"),
                      SheetTable{{{"n", CellKind::Number, false}}, 0, {}, -1}));
    QVERIFY(noFolder);

    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    // Hidden files are listed too, so a temporary file left by a refused write would show. A new
    // test that writes into m_dir before this one has to add its file here.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"blocks.xlsx", "daily-0.xlsx", "daily-1.xlsx", "dates.xlsx",
                          "earlier.xlsx", "records.xlsx", "texts.xlsx"}));
}

// A pipe gets the finished workbook and stays a pipe; a folder is never replaced.
void TestWorkbookFile::intoAPipeAndNotOverAFolder()
{
    SheetTable table;
    table.columns = {{"n", CellKind::Number, false}};
    table.rowCount = 3;
    table.fillRow = [](qsizetype row, QVariantList &cells) { cells = {qint64(row * 10)}; };

    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.xlsx");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QByteArray received;
    // Opening a pipe for reading waits until someone opens it for writing, and the other way
    // round, so the reader needs its own thread. readAll ends once the writer has closed the pipe.
    std::thread reader([&] {
        QFile in(pipe);
        if (in.open(QIODevice::ReadOnly))
            received = in.readAll();
    });
    const std::optional<QString> error = errorOf(writeWorkbook(pipe, QStringLiteral("n"), table));
    // Joined before any check: a failing check returns from the function, and destroying a thread
    // that is still joinable ends the program. It also makes received complete before it is used.
    reader.join();
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QFileInfo info(pipe);
    // Exists but is no regular file: the pipe was written into, not replaced by a workbook.
    QVERIFY(!info.isFile() && info.exists());
    const QString copy = dir.filePath("copy.xlsx");
    // The bytes go into a regular file first, because the Python reader is handed a path and the
    // pipe is already drained.
    QFile out(copy);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(received);
    out.close();
    QCOMPARE(cellSummaries(readBack(copy)), (QList<QStringList>{{"text n General*"},
                                                                {"number 0 General"},
                                                                {"number 10 General"},
                                                                {"number 20 General"}}));
    // QDir::System makes the listing include the pipe, which is no regular file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"copy.xlsx", "pipe.xlsx"}));

    QVERIFY(QDir(dir.path()).mkdir("folder.xlsx"));
    const std::optional<QString> folder =
        errorOf(writeWorkbook(dir.filePath("folder.xlsx"), "n", table));
    QVERIFY(folder && folder->contains("folder"));
    QVERIFY(QFileInfo(dir.filePath("folder.xlsx")).isDir());
}

// The kind travels as an int and is turned back into a CellKind by the test, so the enum needs no
// registration with Qt's type system. The values lean towards odd lengths: negative numbers, years
// of five digits or before year 1, and spans over a day.
void TestWorkbookFile::columnWidthsOfNumbers_data()
{
    using quorvel::CellKind;
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withSeconds");
    QTest::addColumn<QVariantList>("cells");

    QTest::newRow("numbers") << int(CellKind::Number) << false
                             << QVariantList{qint64(0), qint64(-12345), 7, qint64(1) << 40, 2.5};
    QTest::newRow("dates") << int(CellKind::Date) << false
                           << QVariantList{QDate(2026, 3, 31), QDate(1900, 2, 28),
                                           QDate(10000, 1, 1), QDate(-44, 3, 15)};
    QTest::newRow("times") << int(CellKind::Time) << false << QVariantList{0, 8 * 3600 + 5 * 60};
    QTest::newRow("times with seconds") << int(CellKind::Time) << true << QVariantList{86399};
    // In seconds: none, 9 h 5 min, 1000 hours and minus two hours.
    QTest::newRow("durations") << int(CellKind::Duration) << false
                               << QVariantList{0, 9 * 3600 + 300, 1000 * 3600, -2 * 3600};
    QTest::newRow("dates and times")
        << int(CellKind::DateTime) << false
        << QVariantList{QDateTime(QDate(2026, 3, 31), QTime(8, 5), Qt::UTC),
                        QDateTime(QDate(12026, 1, 1), QTime(0, 0), Qt::UTC)};
    QTest::newRow("dates and times with seconds")
        << int(CellKind::DateTime) << true
        << QVariantList{QDateTime(QDate(1901, 1, 1), QTime(23, 59, 59), Qt::UTC)};
}

// A column is as wide as the widest text the CSV shows in it, told with or without that text.
void TestWorkbookFile::columnWidthsOfNumbers()
{
    QFETCH(int, kind);
    QFETCH(bool, withSeconds);
    QFETCH(QVariantList, cells);
    quorvel::SheetTable table;
    table.columns = {{"n", quorvel::CellKind(kind), withSeconds}};
    table.rowCount = cells.size();
    table.fillRow = [&](qsizetype row, QVariantList &rowCells) { rowCells = {cells[row]}; };
    const quorvel::SheetXml sheet(table);
    // Rows are asked for one at a time, as the range from row to row + 1, so each width belongs to
    // a single cell. Asked for together, a narrow value would hide behind the widest one.
    for (qsizetype row = 0; row < cells.size(); ++row) {
        const QString text = quorvel::cellText(table.columns.front(), cells[row]);
        // Compared exactly, so any change to how cellText writes a kind has to be matched by the
        // width SheetXml works out for it.
        QCOMPARE(sheet.rows(row, row + 1).widths, std::vector<double>{double(text.size())});
    }
}

QTEST_GUILESS_MAIN(TestWorkbookFile)
#include "tst_workbookfile.moc"
