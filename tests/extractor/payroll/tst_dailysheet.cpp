/*
 * Checks the daily sheet end to end: short text lines become Punch values, buildDailySheet gathers
 * them into rows by person, day and machine, dailySheetTable lays the rows out in columns and
 * sheetCsv turns those into bytes. The two table-driven tests compare the lines after the heading,
 * each row fed in by the data slot of the same name. Two further tests compare the complete
 * output, byte-order mark, headings and line ends included. The last one skips punches and hands
 * sheetCsv a generated table, to check row order over many rows.
 */
#include "dailysheet.h"
#include "dailytable.h"
#include "sheetcsv.h"
#include "stafflist.h"
#include "textlines.h"

#include <QTest>

using namespace quorvel;

namespace {

// "2026-03-02 08:00 001234" or "2026-03-02 08:00:30 001234 13": date, time, identifier and the
// machine prefix (12 when left out).
Punch punch(const QString &line)
{
    // Nothing is validated: a line needs at least date, time and identifier, or the indexing below
    // runs past the list.
    const QStringList parts = line.split(u' ');
    // The length picks the format: "08:00" has five characters, anything else is read with
    // seconds.
    const QTime time = QTime::fromString(parts[1], parts[1].size() == 5 ? "HH:mm" : "HH:mm:ss");
    // The time goes in as whole seconds since midnight, so 08:01:59 becomes 28919.
    return Punch::of(QDate::fromString(parts[0], Qt::ISODate), time.msecsSinceStartOfDay() / 1000,
                     parts[2].toLatin1(),
                     parts.size() > 3 ? parts[3].toLatin1() : QByteArray("12"));
}

} // namespace

class TestDailySheet : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void nightShifts_data();
    void nightShifts();
    void headingsInChinese();
    void csvFile();
    void csvRowsInOrderAcrossBlocks();
};

void TestDailySheet::rows_data()
{
    // Each newRow must stream its values in this column order and with these exact types, and
    // QFETCH in rows() looks the columns up by these names.
    QTest::addColumn<QStringList>("punches");
    QTest::addColumn<int>("repeatMinutes");
    QTest::addColumn<QByteArray>("staffCsv"); // empty: no staff list
    QTest::addColumn<bool>("withSeconds");
    // The CSV lines after the heading.
    QTest::addColumn<QByteArrayList>("expected");

    const QByteArray noStaff;
    // With one punch, first and last are the same and the span is 0:00. The empty field after the
    // identifier is the name, blank without a staff list.
    QTest::newRow("one punch is single")
        << QStringList{"2026-03-02 08:00 001234"} << 2 << noStaff << false
        << QByteArrayList{"2026-03-02,001234,,08:00,08:00,0:00,1,08:00,single"};
    // N is repeatMinutes, here 2: a gap of 1 minute is below it, so the row is flagged.
    QTest::newRow("N-1 minutes apart is a repeat")
        << QStringList{"2026-03-02 08:00 001234", "2026-03-02 08:01 001234"} << 2 << noStaff
        << false << QByteArrayList{"2026-03-02,001234,,08:00,08:01,0:01,2,08:00 08:01,repeat"};
    // The limit is exclusive: 2 minutes is not below 2, and the flags field after the last comma
    // stays empty.
    QTest::newRow("N minutes apart is not")
        << QStringList{"2026-03-02 08:00 001234", "2026-03-02 08:02 001234"} << 2 << noStaff
        << false << QByteArrayList{"2026-03-02,001234,,08:00,08:02,0:02,2,08:00 08:02,"};
    QTest::newRow("a double punch in the same minute")
        << QStringList{"2026-03-02 17:30 001234", "2026-03-02 17:30 001234"} << 2 << noStaff
        << false << QByteArrayList{"2026-03-02,001234,,17:30,17:30,0:00,2,17:30 17:30,repeat"};
    // A gap of 0 is not below a limit of 0, so even identical times pass unflagged.
    QTest::newRow("repeat minutes 0 marks no repeat")
        << QStringList{"2026-03-02 17:30 001234", "2026-03-02 17:30 001234"} << 0 << noStaff
        << false << QByteArrayList{"2026-03-02,001234,,17:30,17:30,0:00,2,17:30 17:30,"};
    // The gap is measured in seconds, 119 against a limit of 120, while the span drops them: 1:59
    // is shown as 0:01. All punches share the prefix 018, so no machine column appears.
    QTest::newRow("with seconds: 1:59 apart is a repeat, 2:00 is not")
        << QStringList{"2026-03-02 08:00:00 00001234 018", "2026-03-02 08:01:59 00001234 018",
                       "2026-03-03 08:00:00 00001234 018", "2026-03-03 08:02:00 00001234 018"}
        << 2 << noStaff << true
        << QByteArrayList{"2026-03-02,00001234,,08:00:00,08:01:59,0:01,2,08:00:00 08:01:59,repeat",
                          "2026-03-03,00001234,,08:00:00,08:02:00,0:02,2,08:00:00 08:02:00,"};
    // Only 12:00 and 12:01 are closer than 2 minutes; one such pair flags the whole row. The span
    // runs from earliest to latest, 07:58 to 18:45, whatever the input order.
    QTest::newRow("seven punches in a day, given out of order")
        << QStringList{"2026-03-02 12:01 001234", "2026-03-02 08:05 001234",
                       "2026-03-02 17:10 001234", "2026-03-02 13:00 001234",
                       "2026-03-02 07:58 001234", "2026-03-02 12:00 001234",
                       "2026-03-02 18:45 001234"}
        << 2 << noStaff << false
        << QByteArrayList{"2026-03-02,001234,,07:58,18:45,10:47,7,"
                          "07:58 08:05 12:00 12:01 13:00 17:10 18:45,repeat"};
    QTest::newRow("sorted by date, then identifier")
        << QStringList{"2026-03-03 08:00 000002", "2026-03-02 09:00 000002",
                       "2026-03-02 08:00 000010", "2026-03-02 08:30 000001"}
        << 2 << noStaff << false
        << QByteArrayList{"2026-03-02,000001,,08:30,08:30,0:00,1,08:30,single",
                          "2026-03-02,000002,,09:00,09:00,0:00,1,09:00,single",
                          "2026-03-02,000010,,08:00,08:00,0:00,1,08:00,single",
                          "2026-03-03,000002,,08:00,08:00,0:00,1,08:00,single"};
    // 001234 finds the entry 1234 but is printed as punched. 000777 has no entry, so its name and
    // department stay empty and it gets a second flag, separated by a space. Entry 55 has no
    // punches and yields no row.
    QTest::newRow("names from the staff list, leading zeros aside; an unknown id")
        << QStringList{"2026-03-02 08:00 001234", "2026-03-02 17:00 001234",
                       "2026-03-02 08:00 000777"}
        << 2 << QByteArray("id,name,dept\r\n1234,张三,财务\r\n55,李四,\r\n") << false
        << QByteArrayList{"2026-03-02,000777,,08:00,08:00,0:00,1,08:00,single unknown-id,",
                          "2026-03-02,001234,张三,08:00,17:00,9:00,2,08:00 17:00,,财务"};
    // The machine column comes in only when the punches hold more than one prefix. The 17:00 punch
    // on 13 then stands alone as single, although the same person punched on 12 that day.
    QTest::newRow("two machines get a column, and a row each")
        << QStringList{"2026-03-02 08:00 001234 12", "2026-03-02 17:00 001234 13",
                       "2026-03-02 08:01 001234 12"}
        << 2 << noStaff << false
        << QByteArrayList{"2026-03-02,001234,12,,08:00,08:01,0:01,2,08:00 08:01,repeat",
                          "2026-03-02,001234,13,,17:00,17:00,0:00,1,17:00,single"};
}

void TestDailySheet::rows()
{
    QFETCH(QStringList, punches);
    QFETCH(int, repeatMinutes);
    QFETCH(QByteArray, staffCsv);
    QFETCH(bool, withSeconds);
    QFETCH(QByteArrayList, expected);

    std::vector<Punch> input;
    for (const QString &line : punches)
        input.push_back(punch(line));
    // Declared outside the if because buildDailySheet is given a pointer into it, which has to
    // stay valid while the sheet is built and used.
    StaffListResult staff;
    if (!staffCsv.isEmpty()) {
        staff = readStaffList(staffCsv);
        // The failure is read only when set, since the message may be evaluated even if the check
        // passes. On failure the macro leaves the test.
        QVERIFY2(staff.staff,
                 qPrintable(staff.failure ? describe(*staff.failure, Wording::Window) : QString()));
    }
    // A null staff pointer means no list at all, and then no row is flagged unknown-id. The day
    // start is left at its default, under which rows follow calendar days.
    const DailySheet sheet =
        buildDailySheet(input, {repeatMinutes, staff.staff ? &*staff.staff : nullptr});
    QList<QByteArray> lines = linesOf(sheetCsv(dailySheetTable(sheet, withSeconds)));
    // removeFirst needs a non-empty list; it drops the heading line, which these rows do not
    // compare.
    QVERIFY(!lines.isEmpty());
    lines.removeFirst();
    QCOMPARE(lines, expected);
}

void TestDailySheet::nightShifts_data()
{
    QTest::addColumn<QStringList>("punches");
    QTest::addColumn<QByteArray>("staffCsv"); // empty: no staff list
    QTest::addColumn<QString>("dayStart");    // for everyone the staff list gives none
    QTest::addColumn<QByteArrayList>("expected");

    // Person 1 works from 22:00 to 06:00; person 2 works by day and has one more punch at 00:30
    // the next night. The rows below vary only the day start over these punches.
    const QStringList nightAndDay{"2026-03-02 22:00 000001", "2026-03-03 06:00 000001",
                                  "2026-03-02 08:00 000002", "2026-03-02 17:00 000002",
                                  "2026-03-03 00:30 000002"};
    QTest::newRow("calendar days: a night shift is two single rows")
        << nightAndDay << QByteArray() << "00:00"
        << QByteArrayList{"2026-03-02,000001,,22:00,22:00,0:00,1,22:00,single",
                          "2026-03-02,000002,,08:00,17:00,9:00,2,08:00 17:00,",
                          "2026-03-03,000001,,06:00,06:00,0:00,1,06:00,single",
                          "2026-03-03,000002,,00:30,00:30,0:00,1,00:30,single"};
    // With one day start for everyone, the day worker's 08:00 belongs to 1 March: that is
    // why the staff list can give each person their own.
    QTest::newRow("day starts for everyone at 12:00")
        << nightAndDay << QByteArray() << "12:00"
        << QByteArrayList{"2026-03-01,000002,,08:00,08:00,0:00,1,08:00,single overnight",
                          "2026-03-02,000001,,22:00,06:00,8:00,2,22:00 06:00,overnight",
                          "2026-03-02,000002,,17:00,00:30,7:30,2,17:00 00:30,overnight"};
    // Person 1 has a 12:00 start; the blank for person 2 falls back to 00:00, so the 00:30 punch
    // keeps its own date. The day_start column steers the grouping and is not copied to the
    // output.
    QTest::newRow("the staff list's day start, a day worker beside")
        << nightAndDay << QByteArray("id,name,day_start\n1,Night,12:00\n2,Day,\n") << "00:00"
        << QByteArrayList{"2026-03-02,000001,Night,22:00,06:00,8:00,2,22:00 06:00,overnight",
                          "2026-03-02,000002,Day,08:00,17:00,9:00,2,08:00 17:00,",
                          "2026-03-03,000002,Day,00:30,00:30,0:00,1,00:30,single"};
    // A blank and an explicit 00:00 must stay distinct: person 1 takes the 12:00 given for
    // everyone, person 2 keeps midnight.
    QTest::newRow("the staff list's 00:00 goes before --day-start")
        << nightAndDay << QByteArray("id,name,day_start\n1,Night,\n2,Day,00:00\n") << "12:00"
        << QByteArrayList{"2026-03-02,000001,Night,22:00,06:00,8:00,2,22:00 06:00,overnight",
                          "2026-03-02,000002,Day,08:00,17:00,9:00,2,08:00 17:00,",
                          "2026-03-03,000002,Day,00:30,00:30,0:00,1,00:30,single"};
    // 05:59 still counts to 1 March, 06:00 already to 2 March. A lone punch is flagged overnight
    // too, when its calendar date differs from the row's.
    QTest::newRow("a punch at the day start itself opens the day")
        << QStringList{"2026-03-02 05:59 000001", "2026-03-02 06:00 000001"} << QByteArray()
        << "06:00"
        << QByteArrayList{"2026-03-01,000001,,05:59,05:59,0:00,1,05:59,single overnight",
                          "2026-03-02,000001,,06:00,06:00,0:00,1,06:00,single"};
    // Gaps and spans take the date into account: 23:59 to 00:00 is 1 minute, below the limit of 2.
    QTest::newRow("a repeat across midnight")
        << QStringList{"2026-03-02 23:59 000001", "2026-03-03 00:00 000001"} << QByteArray()
        << "12:00"
        << QByteArrayList{"2026-03-02,000001,,23:59,00:00,0:01,2,23:59 00:00,repeat overnight"};
    // 05:00 lies before the 18:00 start, so the punch of 1 January joins the row of 31 December.
    QTest::newRow("into the new year")
        << QStringList{"2026-12-31 21:00 000001", "2027-01-01 05:00 000001"} << QByteArray()
        << "18:00" << QByteArrayList{"2026-12-31,000001,,21:00,05:00,8:00,2,21:00 05:00,overnight"};
}

void TestDailySheet::nightShifts()
{
    QFETCH(QStringList, punches);
    QFETCH(QByteArray, staffCsv);
    QFETCH(QString, dayStart);
    QFETCH(QByteArrayList, expected);

    std::vector<Punch> input;
    for (const QString &line : punches)
        input.push_back(punch(line));
    StaffListResult staff;
    if (!staffCsv.isEmpty()) {
        staff = readStaffList(staffCsv);
        QVERIFY2(staff.staff,
                 qPrintable(staff.failure ? describe(*staff.failure, Wording::Window) : QString()));
    }
    const std::optional<int> start = parseDayStart(dayStart);
    // Stops on a day start that does not parse, before the optional is dereferenced below.
    QVERIFY(start);
    const DailySheet sheet =
        buildDailySheet(input, {2, staff.staff ? &*staff.staff : nullptr, *start});
    QList<QByteArray> lines = linesOf(sheetCsv(dailySheetTable(sheet, false)));
    QVERIFY(!lines.isEmpty());
    lines.removeFirst();
    QCOMPARE(lines, expected);
}

// The users' language: Chinese headings and flag words, the staff list's own headings as they are.
void TestDailySheet::headingsInChinese()
{
    StaffListResult staff = readStaffList("id,name,部门\n1,王五,销售\n");
    QVERIFY2(staff.staff,
             qPrintable(staff.failure ? describe(*staff.failure, Wording::Window) : QString()));
    // The last member is the day start in seconds after midnight, 43200 for 12:00. Every punch of
    // 3 March is earlier than that, so all rows are dated 2 March.
    const DailySheet sheet =
        buildDailySheet({punch("2026-03-02 22:00 000001 12"), punch("2026-03-03 06:00 000001 13"),
                         punch("2026-03-03 07:00 000002 12"), punch("2026-03-03 07:01 000002 12")},
                        {2, &*staff.staff, 12 * 3600});
    // The last row pins the order of flags: repeat, unknown identifier, overnight. It ends in a
    // comma because an unknown person has no department.
    QCOMPARE(sheetCsv(dailySheetTable(sheet, false, SheetLanguage::Chinese)),
             QByteArray("\xEF\xBB\xBF"
                        "日期,工号,机号,姓名,首次,末次,时长,次数,打卡时间,标记,部门\r\n"
                        "2026-03-02,000001,12,王五,22:00,22:00,0:00,1,22:00,单次,销售\r\n"
                        "2026-03-02,000001,13,王五,06:00,06:00,0:00,1,06:00,单次 跨夜,销售\r\n"
                        "2026-03-02,000002,12,,07:00,07:01,0:01,2,07:00 07:01,重复 未知工号 跨夜,"
                        "\r\n"));
}

// The file as a spreadsheet program opens it: a byte-order mark, the headings, CR LF.
void TestDailySheet::csvFile()
{
    // The department holds a comma inside quotes, and the phone field starts with an equals sign,
    // which a spreadsheet would take for a formula.
    StaffListResult staff = readStaffList("id,name,部门,电话\n1,王五,\"销售, 北方\",=1+1\n");
    QVERIFY2(staff.staff,
             qPrintable(staff.failure ? describe(*staff.failure, Wording::Window) : QString()));
    const DailySheet sheet =
        buildDailySheet({punch("2026-03-02 08:00 000001 12"), punch("2026-03-02 08:00 000001 13")},
                        {2, &*staff.staff});
    // The comma makes the department quoted again on output, and the apostrophe before =1+1 keeps
    // it text. Lines end in CR LF although the staff list used LF.
    QCOMPARE(sheetCsv(dailySheetTable(sheet, false)),
             QByteArray("\xEF\xBB\xBF"
                        "date,id,machine,name,first,last,span,punches,times,flags,部门,电话\r\n"
                        "2026-03-02,000001,12,王五,08:00,08:00,0:00,1,08:00,single,"
                        "\"销售, 北方\",'=1+1\r\n"
                        "2026-03-02,000001,13,王五,08:00,08:00,0:00,1,08:00,single,"
                        "\"销售, 北方\",'=1+1\r\n"));
}

// Rows are formed in blocks side by side and joined in order: every row where it belongs.
void TestDailySheet::csvRowsInOrderAcrossBlocks()
{
    constexpr qsizetype Rows = 5000;
    SheetTable table;
    table.columns = {{"n", CellKind::Number, false}, {"at", CellKind::Time, false}};
    table.rowCount = Rows;
    // The callback captures nothing and works from the row number alone, so rows can be filled in
    // any order or at the same time.
    table.fillRow = [](qsizetype row, QVariantList &cells) {
        // One minute per row, wrapping after a day: row 1439 is 23:59 and row 1440 is 00:00 again.
        // The row number in the first cell still tells such rows apart.
        cells = {qint64(row), int(row * 60 % 86400)};
    };
    const QList<QByteArray> lines = linesOf(sheetCsv(table));
    // One line more than the rows, for the heading; this must hold before lines[row + 1] is read
    // below.
    QCOMPARE(lines.size(), Rows + 1);
    for (qsizetype row = 0; row < Rows; ++row) {
        const QByteArray expected =
            QByteArray::number(row) + ',' +
            QTime(0, 0).addSecs(int(row * 60 % 86400)).toString("HH:mm").toLatin1();
        // Comparing first keeps QCOMPARE for a mismatch, where it reports both lines and ends the
        // test.
        if (lines[row + 1] != expected)
            QCOMPARE(lines[row + 1], expected);
    }
}

// Runs the tests without creating an application object. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestDailySheet)
#include "tst_dailysheet.moc"
