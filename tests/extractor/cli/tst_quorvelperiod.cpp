#include "cliprocess.h"
#include "textlines.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The macro has to expand to a string literal, because QStringLiteral builds the string at compile
// time.
const QString Cli = QStringLiteral(QUORVEL_CLI);
// `line` is the record's place in its own dump, counted from 1, and `machine` is the two-character
// prefix put before the record, 12 in the runs that give no --machine.
const QByteArray CsvHeader = "dump,line,machine,id,datetime,date_exists\r\n";

// A file that cannot be opened gives a marker text, not an empty array, so an output that was
// never written cannot pass for an empty one.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A dump of one data line per record piece (16 characters for K340), each after its delimiter,
// and the closing delimiter on a line of its own.
QByteArray dumpOf(const QByteArrayList &pieces, const QByteArray &delimiter = "AA")
{
    QByteArrayList fields;
    for (const QByteArray &piece : pieces)
        fields << delimiter + piece;
    // This adds one line beyond the records, so a dump of three pieces has four lines; the
    // summaries count it as a line but not as a record.
    fields << delimiter;
    QByteArray dump;
    // The length field counts bytes, two characters each: a 16-character piece with its AA makes 9
    // bytes, written 09, and a 20-character piece with FF99 makes 12, written 0c. The data
    // therefore needs an even number of characters and at most 255 bytes, or the length no longer
    // fits its two digits.
    for (const QByteArray &data : fields)
        dump += ':' + QByteArray::number(int(data.size() / 2), 16).rightJustified(2, '0') +
                "000000" + data + "00\r\n";
    return dump;
}

// The same as a whole dump: every line with its checksum, and the end record.
QByteArray wholeDumpOf(const QByteArrayList &pieces)
{
    QByteArray dump;
    for (const QByteArray &piece : pieces + QByteArrayList{QByteArray()}) {
        const QByteArray data = "AA" + piece;
        QByteArray frame = char(data.size() / 2) + QByteArray(3, '\0') + QByteArray::fromHex(data);
        quint8 sum = 0;
        for (const char byte : frame)
            sum += quint8(byte);
        frame += char(quint8(-sum));
        const QByteArray hex = frame.toHex().toUpper();
        dump += ':' + hex.first(8) + data + hex.last(2) + "\r\n";
    }
    return dump + ":00000001FF\r\n";
}

// The period outputs the tests give, each holding this before a run.
const QStringList PeriodFiles{"c.csv", "d.csv", "d.xlsx", "r.txt"};
const QByteArray Earlier = "earlier";

// Every cell of a workbook against the rows of the text file it mirrors (after its byte-order
// mark): dates and times as real cells, times of `timeLength` characters (HH:MM or HH:MM:SS).
void compareWorkbookWithText(const QString &workbook, QByteArray text, bool daily, int timeLength)
{
    // The script prints one JSON object whose "rows" holds the rows, each cell being a pair of
    // type and value. A failed QVERIFY or QCOMPARE returns from this helper only, so a caller with
    // more work to do has to ask QTest::currentTestFailed().
    QProcess reader;
    reader.start(QStringLiteral(PYTHON3), {QStringLiteral(READ_WORKBOOK), workbook});
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);
    const QJsonArray rows =
        QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value("rows").toArray();
    // With the mark left in, the first header cell would differ by three bytes. Text that comes
    // without it, as from severalMachines(), passes unchanged.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const QList<QByteArray> lines = linesOf(text);
    QCOMPARE(rows.size(), lines.size());
    for (qsizetype row = 0; row < lines.size(); ++row) {
        // A plain split knows no quoting, so the text must have no field that itself holds a
        // comma.
        const QList<QByteArray> fields = lines[row].split(',');
        const QJsonArray cells = rows[row].toArray();
        // The text sets how many columns are compared. A cell that the workbook row lacks reads as
        // an empty value, which matches only an empty field.
        for (qsizetype column = 0; column < fields.size(); ++column) {
            const QJsonArray cell = cells[column].toArray();
            const QString type = cell[0].toString();
            QString value = cell[1].toVariant().toString();
            // The nine characters are the time part: 2026-03-02T00:00:00 becomes 2026-03-02, as
            // the daily text has it. In the records sheet the time belongs to the value and stays.
            if (type == u"datetime" && daily)
                value.chop(9); // a date cell holds midnight
            if (type == u"time")
                value = value.left(timeLength);
            // A duration arrives in seconds, and the text shows hours and minutes with the hours
            // unpadded. From 08:00:05 to 17:30:59 is 34254 seconds: 9 hours, then 1854 left over,
            // which makes 30 whole minutes, so 9:30.
            if (type == u"duration") {
                const int seconds = cell[1].toInt();
                value = QStringLiteral("%1:%2")
                            .arg(seconds / 3600)
                            .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'));
            }
            QCOMPARE(value, QString::fromUtf8(fields[column]));
            // Equal text alone would also pass for a date stored as a string, so the date column
            // (first in the daily sheet, fifth in the records) must have the datetime type too.
            // The header row is exempt, and so is the one 31 February record, which no real date
            // can stand for.
            if (row > 0 && column == (daily ? 0 : 4) && fields[column] != "2026-02-31T12:00:00")
                QCOMPARE(type, "datetime");
        }
    }
}

} // namespace

class QuorvelPeriodTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mergedRecords();
    void dateRange_data();
    void dateRange();
    void noSuchDateNamesItsDumpAsGiven();
    void dailyCsvWithStaff();
    void workbooksMatchTheText();
    void severalMachines_data();
    void severalMachines();
    void refusals_data();
    void refusals();
    void refusalsInTheTerminalsLanguage_data();
    void refusalsInTheTerminalsLanguage();
    void staffReadAsMeant_data();
    void staffReadAsMeant();
    void nightShiftsInChinese();
    void periodLineInChinese();
    void unholdableCharactersNamed();
    void periodOutputsWholeOrUntouched_data();
    void periodOutputsWholeOrUntouched();
    void diskFillsWhileThePeriodIsWritten();
    void manyDumpsInCommandLineOrder();
    void grownDumps_data();
    void grownDumps();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes);
    // The temporary directory is handed over along with the arguments, so tests can name their
    // files relative to it, the same names writeFile() and path() take.
    CliRun run(const QStringList &arguments) { return runProgram(Cli, arguments, m_dir->path()); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void QuorvelPeriodTest::init()
{
    // The assignment destroys the previous QTemporaryDir, which deletes its directory and files,
    // so no output of an earlier test or row can satisfy a later check.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void QuorvelPeriodTest::writeFile(const QString &name, const QByteArray &bytes)
{
    // The file is flushed and closed when this object goes out of scope, so the bytes are on disk
    // before a later run() reads them.
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The terminal keeps its old records: a later dump repeats the earlier one's, and a double
// punch stays double. The record files are written whole all the same.
void QuorvelPeriodTest::mergedRecords()
{
    // A K340 piece is a six-digit id, then YYMMDD, then HHMM: `a` is 000001 on 2026-03-02 at
    // 08:00. The piece with 000099 has month 13, which makes it a bad record.
    const QByteArray a = "0000012603020800", b = "0000022603020801", c = "0000012603021700";
    writeFile("feb.hex", dumpOf({a, b, b, "0000992613011200"}));
    writeFile("mar.hex", dumpOf({a, b, b, b, c, "0000992613011200"}));
    writeFile("apr.hex", dumpOf({a, c, c}));
    const CliRun cli = run({"--merge", "--csv", "merged.csv", "--rejects", "rejects.txt", "feb.hex",
                            "mar.hex", "apr.hex"});
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(contentsOf(path("merged.csv")), CsvHeader +
                                                 "feb.hex,1,12,000001,2026-03-02T08:00,yes\r\n"
                                                 "feb.hex,2,12,000002,2026-03-02T08:01,yes\r\n"
                                                 "feb.hex,3,12,000002,2026-03-02T08:01,yes\r\n"
                                                 "mar.hex,4,12,000002,2026-03-02T08:01,yes\r\n"
                                                 "mar.hex,5,12,000001,2026-03-02T17:00,yes\r\n"
                                                 "apr.hex,3,12,000001,2026-03-02T17:00,yes\r\n");
    // The same bad record is in mar.hex as well, yet it is listed once, under the dump that had it
    // first.
    QCOMPARE(contentsOf(path("rejects.txt")), QByteArray("feb.hex:4: 120000992613011200AA\r\n"));
    QCOMPARE(linesOf(contentsOf(path("mar_K340Hex_End.txt"))).size(), 5);
    // The first three lines are the summaries of the dumps, so the period line has index 3.
    QCOMPARE(cli.out.split(u'\n').value(3),
             "period: 6 good records merged from 3 dumps, 5 repeats left out");
}

void QuorvelPeriodTest::dateRange_data()
{
    QTest::addColumn<QStringList>("range");
    QTest::addColumn<QByteArrayList>("csvRows");
    QTest::addColumn<QString>("periodLine");

    // 28 February, 1 March, 31 March, 1 April, and 31 February, which does not exist.
    const QByteArray feb28 = "dump.hex,1,12,000001,2026-02-28T23:59,yes";
    const QByteArray mar1 = "dump.hex,2,12,000001,2026-03-01T00:00,yes";
    const QByteArray mar31 = "dump.hex,3,12,000001,2026-03-31T23:59,yes";
    const QByteArray apr1 = "dump.hex,4,12,000001,2026-04-01T00:00,yes";
    const QByteArray feb31 = "dump.hex,5,12,000001,2026-02-31T08:00,no";
    // Each row expects this ending, even where the range leaves the record out of the CSV: a
    // record on 31 February is good but lies in no range, so the period line has to name it.
    const QString named = QStringLiteral("1 on dates that do not exist: dump.hex:5 (2026-02-31)");
    // Both ends belong to the range: 1 March at 00:00 and 31 March at 23:59 are in, while the
    // records one minute outside, on 28 February and 1 April, are not.
    QTest::newRow("first and last day")
        << QStringList{"--from", "2026-03-01", "--to", "2026-03-31"} << QByteArrayList{mar1, mar31}
        << "period: 5 good records, 2 in range, " + named;
    QTest::newRow("from only") << QStringList{"--from", "2026-03-31"} << QByteArrayList{mar31, apr1}
                               << "period: 5 good records, 2 in range, " + named;
    QTest::newRow("to only") << QStringList{"--to", "2026-02-28"} << QByteArrayList{feb28}
                             << "period: 5 good records, 1 in range, " + named;
    // Without a range it is --merge that brings the period line, here over a single dump, so no
    // repeats are left out.
    QTest::newRow("no range keeps the date that does not exist")
        << QStringList{"--merge"} << QByteArrayList{feb28, mar1, mar31, apr1, feb31}
        << "period: 5 good records merged from 1 dumps, 0 repeats left out, " + named;
}

void QuorvelPeriodTest::dateRange()
{
    QFETCH(QStringList, range);
    QFETCH(QByteArrayList, csvRows);
    QFETCH(QString, periodLine);
    // The order of the pieces fixes the line numbers 1 to 5 in the expected rows.
    writeFile("dump.hex", dumpOf({"0000012602282359", "0000012603010000", "0000012603312359",
                                  "0000012604010000", "0000012602310800"}));
    const CliRun cli = run(QStringList{"--csv", "records.csv"} + range + QStringList{"dump.hex"});
    QCOMPARE(cli.exitCode, 0);
    QList<QByteArray> rows = linesOf(contentsOf(path("records.csv")));
    rows.removeFirst();
    QCOMPARE(rows, csvRows);
    const QStringList out = cli.out.split(u'\n', Qt::SkipEmptyParts);
    // One summary for the one dump and one period line, nothing else.
    QCOMPARE(out.size(), 2);
    if (range.contains("--from") || range.contains("--to"))
        QVERIFY2(
            out[0].contains(
                QStringLiteral("5 good records, 0 bad records, %1 in range").arg(csvRows.size())),
            qPrintable(out[0]));
    QCOMPARE(out[1], periodLine);
    // The record file stays whole, as the window writes it.
    QCOMPARE(linesOf(contentsOf(path("K340Hex_End.txt"))).size(), 5);
}

// A record on a date that does not exist is named by its dump as given, a percent sign and a
// digit in the dump's name included.
void QuorvelPeriodTest::noSuchDateNamesItsDumpAsGiven()
{
    writeFile("p%1.hex", dumpOf({"0000012602310800"}));
    const CliRun cli = run({"--merge", "--csv", "records.csv", "p%1.hex"});
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(cli.out.split(u'\n', Qt::SkipEmptyParts).value(1),
             "period: 1 good records merged from 1 dumps, 0 repeats left out, 1 on dates that do "
             "not exist: p%1.hex:1 (2026-02-31)");
}

// A staff list as a Chinese spreadsheet program saves it (GB18030), two people, one unknown.
void QuorvelPeriodTest::dailyCsvWithStaff()
{
    writeFile("staff.csv", "id,name,dept\r\n1,\xD5\xC5\xC8\xFD,\xB2\xC6\xCE\xF1\r\n2,Li,\r\n");
    writeFile("dump.hex", dumpOf({"0000012603020800", "0000012603020801", "0000012603021730",
                                  "0000022603020900", "0000772603030700"}));
    const CliRun cli =
        run({"--daily", "daily.csv", "--staff", "staff.csv", "--repeat-minutes", "1", "dump.hex"});
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(contentsOf(path("daily.csv")),
             QByteArray("\xEF\xBB\xBF"
                        "date,id,name,first,last,span,punches,times,flags,dept\r\n"
                        "2026-03-02,000001,张三,08:00,17:30,9:30,3,08:00 08:01 17:30,,财务\r\n"
                        "2026-03-02,000002,Li,09:00,09:00,0:00,1,09:00,single,\r\n"
                        "2026-03-03,000077,,07:00,07:00,0:00,1,07:00,single unknown-id,\r\n"));
    QVERIFY2(
        cli.out.endsWith(QStringLiteral("period: 5 good records, 3 daily rows -> daily.csv, staff "
                                        "list staff.csv read as GB18030\n")),
        qPrintable(cli.out));
}

// Every cell of the workbooks holds what the text files say, as real dates and times.
void QuorvelPeriodTest::workbooksMatchTheText()
{
    // K560 pieces have an eight-digit id and a time with seconds, and a longer delimiter than
    // K340.
    writeFile(
        "dump.hex",
        dumpOf({"12345678260302080005", "12345678260302173059", "00000009260231120000"}, "FF99"));
    const QStringList common{"--kind", "k560", "--merge", "dump.hex"};
    // The two runs differ only in the file endings, which choose between text and workbook, so
    // their contents must agree.
    QCOMPARE(run(QStringList{"--csv", "records.csv", "--daily", "daily.csv"} + common).exitCode, 0);
    QCOMPARE(run(QStringList{"--csv", "records.xlsx", "--daily", "daily.xlsx"} + common).exitCode,
             0);

    for (const QString &name : {QStringLiteral("records"), QStringLiteral("daily")}) {
        compareWorkbookWithText(path(name + ".xlsx"), contentsOf(path(name + ".csv")),
                                name == u"daily", 8);
        // A failure inside the helper does not end this function, so without this check the loop
        // would go on to the next workbook.
        if (QTest::currentTestFailed())
            return;
    }
}

void QuorvelPeriodTest::severalMachines_data()
{
    QTest::addColumn<QString>("machines");
    QTest::addColumn<QByteArrayList>("prefixes"); // of a.hex and b.hex
    QTest::addColumn<QByteArrayList>("csvMachines");
    QTest::addColumn<QByteArray>("daily"); // after the byte-order mark

    // The punch at 08:00 is on both terminals' records, not one punch seen twice.
    QTest::newRow("two machines")
        << "12,13" << QByteArrayList{"0C", "0D"} << QByteArrayList{"0C", "0C", "0C", "0D", "0D"}
        << QByteArray("date,id,machine,name,first,last,span,punches,times,flags\r\n"
                      "2026-03-02,000001,0C,,08:00,17:00,9:00,2,08:00 17:00,\r\n"
                      "2026-03-02,000001,0D,,08:00,12:00,4:00,2,08:00 12:00,\r\n"
                      "2026-03-02,000002,0C,,08:05,08:05,0:00,1,08:05,single\r\n");
    // With one machine the 08:00 punch in both dumps is a repeat: five good records become four,
    // and the person's day is a single row with three punches.
    const QByteArray oneMachine = "date,id,name,first,last,span,punches,times,flags\r\n"
                                  "2026-03-02,000001,,08:00,17:00,9:00,3,08:00 12:00 17:00,\r\n"
                                  "2026-03-02,000002,,08:05,08:05,0:00,1,08:05,single\r\n";
    QTest::newRow("one machine for both") << "12" << QByteArrayList{"0C", "0C"}
                                          << QByteArrayList{"0C", "0C", "0C", "0C"} << oneMachine;
    // Giving the same number twice still means one machine, so the daily sheet has no machine
    // column; only the summaries differ, as they name the machine wherever a list is given.
    QTest::newRow("one machine, given for each dump")
        << "12,12" << QByteArrayList{"0C", "0C"} << QByteArrayList{"0C", "0C", "0C", "0C"}
        << oneMachine;
}

// Dumps of several terminals, each with its own machine number: its records, its rejects and
// its rows of the daily sheet carry that machine's prefix.
void QuorvelPeriodTest::severalMachines()
{
    QFETCH(QString, machines);
    QFETCH(QByteArrayList, prefixes);
    QFETCH(QByteArrayList, csvMachines);
    QFETCH(QByteArray, daily);
    writeFile("a.hex", dumpOf({"0000012603020800", "0000022603020805", "0000012603021700"}));
    writeFile("b.hex", dumpOf({"0000012603020800", "0000012603021200", "0000992613011200"}));
    const QStringList period{"--merge", "--machine", machines};
    const QStringList dumps{"a.hex", "b.hex"};
    const CliRun cli = run(
        period +
        QStringList{"--csv", "records.csv", "--rejects", "rejects.txt", "--daily", "daily.csv"} +
        dumps);
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(contentsOf(path("daily.csv")), "\xEF\xBB\xBF" + daily);

    for (int dump = 0; dump < int(dumps.size()); ++dump) {
        const QString name = dumps[dump].chopped(4);
        const QList<QByteArray> records = linesOf(contentsOf(path(name + "_K340Hex_End.txt")));
        // a.hex has three good records; b.hex has two, since its third has month 13.
        QCOMPARE(records.size(), 3 - dump);
        for (const QByteArray &record : records)
            QVERIFY2(record.startsWith(prefixes[dump]), record.constData());
        // Each dump's summary names its own machine where each has one.
        const QString line = cli.out.section(u'\n', dump, dump);
        if (machines.contains(u','))
            QVERIFY2(line.contains(QStringLiteral(" bad records, machine %1 (prefix %2) -> ")
                                       .arg(machines.section(u',', dump, dump),
                                            QString::fromLatin1(prefixes[dump]))),
                     qPrintable(line));
        else
            QVERIFY2(!line.contains(u"machine"), qPrintable(line));
    }
    // The reject carries the prefix of its own dump, 0D in the first row and 0C in the others.
    QCOMPARE(contentsOf(path("rejects.txt")), "b.hex:3: " + prefixes[1] + "0000992613011200AA\r\n");
    QList<QByteArray> rows = linesOf(contentsOf(path("records.csv")));
    rows.removeFirst();
    QByteArrayList shownMachines;
    for (const QByteArray &row : rows)
        shownMachines << row.split(',').value(2);
    QCOMPARE(shownMachines, csvMachines);

    QCOMPARE(run(period + QStringList{"--daily", "daily.xlsx"} + dumps).exitCode, 0);
    // K340 times have no seconds, so time cells are cut to the five characters of HH:MM. This is
    // the last step, so a failure in the helper needs no check after it.
    compareWorkbookWithText(path("daily.xlsx"), daily, true, 5);
}

void QuorvelPeriodTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("from a date that does not exist")
        << QStringList{"--from", "2026-02-29", "dump.hex"} << 2
        << "--from is a date that exists, as YYYY-MM-DD, not \"2026-02-29\"";
    QTest::newRow("to without its leading zero")
        << QStringList{"--to", "2026-3-01", "dump.hex"} << 2
        << "--to is a date that exists, as YYYY-MM-DD, not \"2026-3-01\"";
    QTest::newRow("from after to")
        << QStringList{"--from", "2026-03-02", "--to", "2026-03-01", "dump.hex"} << 2
        << "--from 2026-03-02 is after --to 2026-03-01";
    QTest::newRow("repeat minutes twice")
        << QStringList{"--daily",          "d.csv", "--repeat-minutes", "1",
                       "--repeat-minutes", "2",     "dump.hex"}
        << 2 << "--repeat-minutes";
    for (const char *minutes : {"-1", "1441", "two", " 2", "+2", "2.0", ""})
        QTest::addRow("repeat minutes \"%s\"", minutes)
            << QStringList{"--daily", "d.csv", "--repeat-minutes", minutes, "dump.hex"} << 2
            << QStringLiteral("--repeat-minutes is a whole number from 0 to 1440, not \"%1\"")
                   .arg(minutes);
    QTest::newRow("daily in another format") << QStringList{"--daily", "d.ods", "dump.hex"} << 2
                                             << "--daily is a file ending in .csv or .xlsx";
    QTest::newRow("staff without daily") << QStringList{"--staff", "staff.csv", "dump.hex"} << 2
                                         << "--staff and --repeat-minutes go with --daily";
    QTest::newRow("bom for a workbook") << QStringList{"--bom", "--csv", "r.xlsx", "dump.hex"} << 2
                                        << "--bom goes with a --csv file that is no .xlsx";
    QTest::newRow("merge in standard data")
        << QStringList{"--kind", "standard", "--merge", "dump.hex"} << 2 << "need records";
    QTest::newRow("daily onto the staff list")
        << QStringList{"--daily", "staff.csv", "--staff", "staff.csv", "dump.hex"} << 1
        << "staff.csv would be replaced by an output of --daily; nothing written";
    QTest::newRow("a staff list with a duplicate id")
        << QStringList{"--daily", "d.csv", "--staff", "twice.csv", "dump.hex"} << 1
        << "twice.csv: line 3: the id 01 is on line 2 already; nothing written";
    QTest::newRow("a missing staff list")
        << QStringList{"--daily", "d.csv", "--staff", "nobody.csv", "dump.hex"} << 1
        << "cannot read the staff list nobody.csv";
    const QString notAFile =
        QStringLiteral("it is no regular file but a folder, a device or a pipe");
    QTest::newRow("an endless device as the staff list")
        << QStringList{"--daily", "d.csv", "--staff", "/dev/zero", "dump.hex"} << 1
        << "cannot read the staff list /dev/zero: " + notAFile;
    // Opened for reading, a FIFO waits for a writer that never comes.
    QTest::newRow("a FIFO as the staff list")
        << QStringList{"--daily", "d.csv", "--staff", "pipe.csv", "dump.hex"} << 1
        << "cannot read the staff list pipe.csv: " + notAFile;
    QTest::newRow("a staff list without its heading row")
        << QStringList{"--daily", "d.csv", "--staff", "nohead.csv", "dump.hex"} << 1
        << "nohead.csv: line 1 looks like data, not a heading: id,name,…; nothing written";
    QTest::newRow("a staff list that is not in the encoding given")
        << QStringList{"--daily",          "d.csv", "--staff", "gb.csv",
                       "--staff-encoding", "utf-8", "dump.hex"}
        << 1 << "gb.csv: the text is not UTF-8; nothing written";
    QTest::newRow("a day_start that is no time")
        << QStringList{"--daily", "d.csv", "--staff", "late.csv", "dump.hex"} << 1
        << "late.csv: line 2: the day_start \"24:00\" is no time of day as HH:MM";
    for (const char *encoding : {"utf8", "GB18030", "big5", ""})
        QTest::addRow("staff encoding \"%s\"", encoding)
            << QStringList{"--daily",          "d.csv",  "--staff", "staff.csv",
                           "--staff-encoding", encoding, "dump.hex"}
            << 2
            << QStringLiteral("--staff-encoding is utf-8 or gb18030, not \"%1\"").arg(encoding);
    for (const char *start : {"24:00", "7:00", "07:5", "07:00:00", "-01:00", ""})
        QTest::addRow("day start \"%s\"", start)
            << QStringList{"--daily", "d.csv", "--day-start", start, "dump.hex"} << 2
            << QStringLiteral("--day-start is a time of day as HH:MM from 00:00 to 23:59, not "
                              "\"%1\"")
                   .arg(start);
    QTest::newRow("headings in another language")
        << QStringList{"--daily", "d.csv", "--headings", "cn", "dump.hex"} << 2
        << "--headings is en or zh, not \"cn\"";
    QTest::newRow("day start without daily") << QStringList{"--day-start", "12:00", "dump.hex"} << 2
                                             << "--day-start and --headings go with --daily";
    QTest::newRow("headings without daily") << QStringList{"--headings", "zh", "dump.hex"} << 2
                                            << "--day-start and --headings go with --daily";
    QTest::newRow("staff encoding without staff")
        << QStringList{"--daily", "d.csv", "--staff-encoding", "utf-8", "dump.hex"} << 2
        << "--staff-encoding goes with --staff";
}

void QuorvelPeriodTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    writeFile("dump.hex", dumpOf({"0000012603020800"}));
    writeFile("staff.csv", "id,name\n1,A\n");
    writeFile("twice.csv", "id,name\n1,A\n01,B\n");
    writeFile("nohead.csv", "1,A\n2,B\n");
    writeFile("gb.csv", "id,name\n1,\xD5\xC5\xC8\xFD\n");
    writeFile("late.csv", "id,name,day_start\n1,A,24:00\n");
    writeFile("d.csv", "earlier");
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.csv")).constData(), 0600), 0);

    const CliRun cli = run(arguments);
    QCOMPARE(cli.exitCode, exitCode);
    QVERIFY2(cli.err.contains(message), qPrintable(cli.err));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"d.csv", "dump.hex", "gb.csv", "late.csv", "nohead.csv", "staff.csv",
                          "twice.csv"}));
    QCOMPARE(contentsOf(path("d.csv")), QByteArray("earlier"));
    QCOMPARE(contentsOf(path("staff.csv")), QByteArray("id,name\n1,A\n"));
}

void QuorvelPeriodTest::refusalsInTheTerminalsLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("arguments");
    // The line on standard error, up to the system's reason where it holds one that Qt's own
    // catalogue may give in Chinese, and what follows that reason.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ending");

    const QStringList twice{"--staff", "twice.csv", "--daily", "d.csv", "dump.hex"};
    const QStringList noFolder{"--daily", "missing/d.xlsx", "dump.hex"};
    QTest::newRow("a duplicate staff id, C")
        << "C.UTF-8" << twice
        << "quorvel-cli: twice.csv: line 3: the id 01 is on line 2 already; nothing written\n"
        << "\n";
    QTest::newRow("a duplicate staff id, zh_CN")
        << ChineseLocale << twice
        << "quorvel-cli: twice.csv：第 3 行：工号 01 在第 2 行已经有了；未写入任何内容\n"
        << "\n";
    QTest::newRow("a workbook into a missing folder, C")
        << "C.UTF-8" << noFolder
        << "quorvel-cli: cannot create missing/d.xlsx: No such file or directory; nothing "
           "written\n"
        << "\n";
    QTest::newRow("a workbook into a missing folder, zh_CN")
        << ChineseLocale << noFolder << "quorvel-cli: 无法创建 missing/d.xlsx："
        << "；未写入任何内容\n";
}

// quorvel-cli refuses in the language of the terminal: English under C, Chinese under zh_CN.
void QuorvelPeriodTest::refusalsInTheTerminalsLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QFETCH(QString, ending);
    writeFile("dump.hex", dumpOf({"0000012603020800"}));
    writeFile("twice.csv", "id,name\n1,A\n01,B\n");

    const CliRun cli = runProgram(Cli, arguments, m_dir->path(), 60'000, locale);
    QCOMPARE(cli.exitCode, 1);
    QVERIFY2(cli.err.startsWith(message) && cli.err.count(u'\n') == 1, qPrintable(cli.err));
    if (message.endsWith(u'\n'))
        QCOMPARE(cli.err, message);
    QVERIFY2(cli.err.endsWith(ending), qPrintable(cli.err));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"dump.hex", "twice.csv"}));
}

void QuorvelPeriodTest::staffReadAsMeant_data()
{
    QTest::addColumn<QByteArray>("staff");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("warning"); // empty: none

    // 鲁平 in GB18030 is valid UTF-8 as well, where it reads ³ƽ.
    const QByteArray luPing("id,name\r\n1,\xC2\xB3\xC6\xBD\r\n");
    QTest::newRow("GB18030 that is valid UTF-8") << luPing << QStringList() << "鲁平"
                                                 << "GB18030" << QString();
    QTest::newRow("told UTF-8")
        << luPing << QStringList{"--staff-encoding", "utf-8"} << "³ƽ"
        << "UTF-8"
        << "staff.csv: names that do not look like Chinese text when read as "
           "UTF-8: 1 (the first on line 2)";
    QTest::newRow("told GB18030") << QByteArray("id,name\n1,\xD5\xC5\xC8\xFD\n")
                                  << QStringList{"--staff-encoding", "gb18030"} << "张三"
                                  << "GB18030" << QString();
    QTest::newRow("UTF-8 after its mark")
        << QByteArray("\xEF\xBB\xBFid,name\n1,张三\n") << QStringList() << "张三"
        << "UTF-8" << QString();
}

// The summary and the JSON name the encoding the staff list was read in.
void QuorvelPeriodTest::staffReadAsMeant()
{
    QFETCH(QByteArray, staff);
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QFETCH(QString, encoding);
    QFETCH(QString, warning);
    writeFile("staff.csv", staff);
    writeFile("dump.hex", dumpOf({"0000012603020800"}));

    const QStringList common =
        QStringList{"--daily", "daily.csv", "--staff", "staff.csv", "dump.hex"} + arguments;
    const CliRun cli = run(common);
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(linesOf(contentsOf(path("daily.csv"))).value(1),
             "2026-03-02,000001," + name.toUtf8() + ",08:00,08:00,0:00,1,08:00,single");
    QVERIFY2(cli.out.endsWith(", staff list staff.csv read as " + encoding + "\n"),
             qPrintable(cli.out));
    QCOMPARE(cli.err.contains(u"staff.csv: "), !warning.isEmpty());
    QVERIFY2(cli.err.contains(warning), qPrintable(cli.err));

    const CliRun json = run(QStringList{"--json"} + common);
    const QJsonObject period =
        QJsonDocument::fromJson(json.out.split(u'\n', Qt::SkipEmptyParts).constLast().toUtf8())
            .object()
            .value("period")
            .toObject();
    QCOMPARE(period.value("staffEncoding").toString(), encoding);
}

// A night shift on the working day it began, a day worker on calendar days, in the users'
// language.
void QuorvelPeriodTest::nightShiftsInChinese()
{
    writeFile("staff.csv", "工号,姓名,day_start\r\n1,夜班,\r\n2,白班,00:00\r\n");
    writeFile("dump.hex", dumpOf({"0000012603022200", "0000012603030600", "0000022603020800",
                                  "0000022603021700"}));
    const CliRun cli = run({"--daily", "daily.csv", "--staff", "staff.csv", "--day-start", "12:00",
                            "--headings", "zh", "dump.hex"});
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(contentsOf(path("daily.csv")),
             QByteArray("\xEF\xBB\xBF"
                        "日期,工号,姓名,首次,末次,时长,次数,打卡时间,标记\r\n"
                        "2026-03-02,000001,夜班,22:00,06:00,8:00,2,22:00 06:00,跨夜\r\n"
                        "2026-03-02,000002,白班,08:00,17:00,9:00,2,08:00 17:00,\r\n"));
    // English by default, for scripts; without the staff list, the day start is everyone's.
    QCOMPARE(run({"--daily", "daily.csv", "--day-start", "12:00", "dump.hex"}).exitCode, 0);
    QCOMPARE(contentsOf(path("daily.csv")),
             QByteArray("\xEF\xBB\xBF"
                        "date,id,name,first,last,span,punches,times,flags\r\n"
                        "2026-03-01,000002,,08:00,08:00,0:00,1,08:00,single overnight\r\n"
                        "2026-03-02,000001,,22:00,06:00,8:00,2,22:00 06:00,overnight\r\n"
                        "2026-03-02,000002,,17:00,17:00,0:00,1,17:00,single\r\n"));
}

// The period's line under zh_CN lists its parts and the dates that do not exist with Chinese
// commas.
void QuorvelPeriodTest::periodLineInChinese()
{
    writeFile("dump.hex", dumpOf({"0000012603010800", "0000012602310800", "0000012602300800"}));
    const CliRun cli = runProgram(Cli, {"--csv", "records.csv", "--from", "2026-03-01", "dump.hex"},
                                  m_dir->path(), 60'000, ChineseLocale);
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(cli.out.split(u'\n', Qt::SkipEmptyParts).last(),
             "周期：3 条正确记录，1 条在范围内，2 条的日期不存在：dump.hex:2 (2026-02-31)，"
             "dump.hex:3 (2026-02-30)");
}

// A name that a workbook cannot hold is written with U+FFFD, and the cell is named.
void QuorvelPeriodTest::unholdableCharactersNamed()
{
    writeFile("staff.csv", "id,name\n1,\xE7\x8E\x8B\xEF\xBF\xBE\n");
    writeFile("dump.hex", dumpOf({"0000012603020800", "0000012603030800"}));
    const CliRun cli = run({"--daily", "daily.xlsx", "--staff", "staff.csv", "--staff-encoding",
                            "utf-8", "--headings", "zh", "dump.hex"});
    QCOMPARE(cli.exitCode, 0);
    QVERIFY2(cli.err.contains("quorvel-cli: daily.xlsx: 2 cells (C2, C3) held characters a "
                              "workbook cannot hold; they are written as U+FFFD"),
             qPrintable(cli.err));
    QVERIFY2(cli.out.contains("2 daily rows -> daily.xlsx"), qPrintable(cli.out));
}

void QuorvelPeriodTest::periodOutputsWholeOrUntouched_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("out");

    QTest::newRow("a refused dump keeps the earlier sheet and CSV")
        << QStringList{"--strict", "--daily", "d.xlsx", "--csv", "c.csv", "a.hex", "damaged.hex"}
        << 1 << false
        << "1 of 2 dumps could not be read; the period's outputs are not written: c.csv kept as it "
           "was, d.xlsx kept as it was"
        << "period: 2 good records from 1 of 2 dumps, 1 daily rows, not written";
    QTest::newRow("a merge that lost a dump writes nothing")
        << QStringList{"--strict", "--merge", "--daily", "d.csv",      "--rejects",
                       "r.txt",    "a.hex",   "b.hex",   "damaged.hex"}
        << 1 << false << "r.txt kept as it was, d.csv kept as it was"
        << "period: 3 good records merged from 2 of 3 dumps, 0 repeats left out, 2 daily rows, "
           "not written";
    QTest::newRow("a missing dump makes no new file")
        << QStringList{"--csv", "new.csv", "a.hex", "missing.hex"} << 1 << false
        << "the period's outputs are not written: new.csv not made" << QString();
    QTest::newRow("every dump read, all written")
        << QStringList{"--merge",   "--daily", "d.csv", "--csv", "c.csv",
                       "--rejects", "r.txt",   "a.hex", "b.hex"}
        << 0 << true << QString()
        << "period: 3 good records merged from 2 dumps, 0 repeats left out, 2 daily rows -> d.csv";
    // full.csv: a link to /dev/full.
    QTest::newRow("a full device for the sheet keeps the CSV")
        << QStringList{"--csv", "c.csv", "--daily", "full.csv", "a.hex"} << 1 << false
        << "cannot write full.csv: No space left on device; the period's outputs are not written: "
           "c.csv kept as it was"
        << "period: 2 good records, 1 daily rows, not written";
    QTest::newRow("a full device alone lists no outputs left as they were")
        << QStringList{"--daily", "full.csv", "a.hex"} << 1 << false
        << "quorvel-cli: cannot write full.csv: No space left on device\n"
        << "period: 2 good records, 1 daily rows, not written";
    QTest::newRow("--json says the sheet was not written")
        << QStringList{"--json", "--daily", "full.csv", "a.hex"} << 1 << false
        << "cannot write full.csv: "
        << R"({"period":{"daily":null,"dailyRows":1,"dumps":1,"dumpsRead":1,"error":"cannot write full.csv: No space left on device","goodRecords":2,"noSuchDate":0,"noSuchDateNamed":[],"ok":false}})";
    QTest::newRow("--json counts the dumps read")
        << QStringList{"--json", "--daily", "d.csv", "a.hex", "missing.hex"} << 1 << false
        << "the period's outputs are not written: d.csv kept as it was"
        << R"("dumps":2,"dumpsRead":1,)";
    // Standard output is given the records before the sheet's device fills: it is said to hold
    // part of them, not to be kept or given nothing.
    QTest::newRow("a stream given its bytes is said to hold them")
        << QStringList{"--rejects", "r.txt", "--csv", "-", "--daily", "full.csv", "a.hex"} << 1
        << false
        << "the period's outputs are not written: r.txt kept as it was, - given part of its text "
           "already\n"
        << "a.hex,2,12,000001,2026-03-02T17:00,yes";
}

// A run's --csv, --rejects and --daily are all written whole, or all left as they were: a
// period that lost a dump is not written as if whole, and the counts name the dumps read.
void QuorvelPeriodTest::periodOutputsWholeOrUntouched()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, written);
    QFETCH(QString, err);
    QFETCH(QString, out);
    if (arguments.contains("full.csv") && (!QFile("/dev/full").open(QIODevice::WriteOnly) ||
                                           !QFile::link("/dev/full", path("full.csv"))))
        QSKIP("no /dev/full here");
    for (const QString &name : PeriodFiles)
        writeFile(name, Earlier);
    writeFile("a.hex", wholeDumpOf({"0000012603020800", "0000012603021700", "0000992613011200"}));
    writeFile("b.hex", wholeDumpOf({"0000022603020900"}));
    QByteArray damaged = wholeDumpOf({"0000032603020800"});
    damaged[damaged.indexOf("\r\n") - 1] ^= 1; // the first line's checksum one off
    writeFile("damaged.hex", damaged);

    const CliRun cli = run(arguments);
    QCOMPARE(cli.exitCode, exitCode);
    for (const QString &name : PeriodFiles) {
        const bool replaced = written && arguments.contains(name);
        QVERIFY2((contentsOf(path(name)) == Earlier) != replaced, qPrintable(name));
    }
    QVERIFY(!QFile::exists(path("new.csv")));
    QVERIFY2(cli.err.contains(err), qPrintable(cli.err));
    if (err.isEmpty())
        QCOMPARE(cli.err, QString());
    QVERIFY2(cli.out.contains(out), qPrintable(cli.out));
    // Nothing left beside the outputs.
    for (const QString &name : QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden))
        QVERIFY2(!name.contains(".quorvel-") || name == ".quorvel-cli.lock", qPrintable(name));
}

// A disk that fills while the outputs are written aside: the one that does not fit fails, and
// the others, though whole, stay aside with it.
void QuorvelPeriodTest::diskFillsWhileThePeriodIsWritten()
{
    // 200 punches of one person on one day: a record file of 4400 bytes, a CSV of about 9000.
    QByteArrayList pieces;
    for (int minute = 0; minute < 200; ++minute)
        pieces << QStringLiteral("00000126030%1%2%3")
                      .arg(2)
                      .arg(minute / 60 + 8, 2, 10, QLatin1Char('0'))
                      .arg(minute % 60, 2, 10, QLatin1Char('0'))
                      .toLatin1();
    pieces << "0000992613011200";
    writeFile("a.hex", wholeDumpOf(pieces));
    for (const QString &name : PeriodFiles)
        writeFile(name, Earlier);

    QProcess cli;
    cli.setWorkingDirectory(m_dir->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    cli.setProcessEnvironment(environment);
    cli.setChildProcessModifier([] {
        constexpr rlim_t FileSizeLimit = 6000;
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit
        {
            FileSizeLimit, FileSizeLimit
        };
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    cli.start(Cli, {"--csv", "c.csv", "--rejects", "r.txt", "--daily", "d.csv", "a.hex"});
    QVERIFY(cli.waitForFinished(60000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    QCOMPARE(cli.exitCode(), 1);
    QCOMPARE(linesOf(contentsOf(path("K340Hex_End.txt"))).size(), 200);
    for (const QString &name : PeriodFiles)
        QCOMPARE(contentsOf(path(name)), Earlier);
    QVERIFY2(err.contains("cannot write c.csv: ") &&
                 err.contains("the period's outputs are not written: r.txt kept as it was, c.csv "
                              "kept as it was, d.csv kept as it was"),
             qPrintable(err));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"K340Hex_End.txt", "a.hex", "c.csv", "d.csv", "d.xlsx", "r.txt"}));
}

// Dumps run side by side report, and merge, in the order they were given.
void QuorvelPeriodTest::manyDumpsInCommandLineOrder()
{
    QStringList dumps;
    QByteArray expectedCsv = CsvHeader;
    QString expectedOut;
    // Later dumps are larger, so that they tend to finish last if run in turn, first if not.
    for (int i = 0; i < 24; ++i) {
        // The names run from d23.hex down to d00.hex, against alphabetical order, so sorting the
        // dumps by name would fail the test as surely as reporting them in order of completion.
        const QString name = QStringLiteral("d%1.hex").arg(23 - i, 2, 10, QLatin1Char('0'));
        QByteArrayList pieces;
        // Dump i gets i * 40 + 1 records, from 1 up to 921. Its ids start at i * 10000, so no two
        // dumps share a record and the merge has nothing to leave out.
        for (int n = 0; n <= i * 40; ++n)
            pieces << QByteArray::number(i * 10000 + n).rightJustified(6, '0') + "2603020800";
        writeFile(name, dumpOf(pieces));
        dumps << name;
        for (qsizetype n = 0; n < pieces.size(); ++n)
            expectedCsv += name.toLatin1() + ',' + QByteArray::number(n + 1) + ",12," +
                           pieces[n].left(6) + ",2026-03-02T08:00,yes\r\n";
        expectedOut += QStringLiteral("%1: %2 lines, %3 good records, 0 bad records -> %4\n")
                           .arg(name)
                           .arg(pieces.size() + 1)
                           .arg(pieces.size())
                           .arg(QDir::toNativeSeparators(
                               path(name.chopped(4) + QStringLiteral("_K340Hex_End.txt"))));
    }
    const CliRun cli = run(QStringList{"--merge", "--csv", "all.csv"} + dumps);
    QCOMPARE(cli.exitCode, 0);
    // Only the beginning is compared, because the period line follows the 24 summaries.
    QVERIFY2(cli.out.startsWith(expectedOut), qPrintable(cli.out));
    QCOMPARE(contentsOf(path("all.csv")), expectedCsv);

    // Each dump's record file is what a run of that dump alone writes.
    for (const QString &dump : {dumps.constFirst(), dumps[11], dumps.constLast()}) {
        const QString alone = path("alone-" + dump.chopped(4));
        QVERIFY(QDir().mkpath(alone));
        QCOMPARE(run({"-o", alone, dump}).exitCode, 0);
        const QByteArray file = contentsOf(alone + "/K340Hex_End.txt");
        // contentsOf() returns the same marker for any file it cannot open, so two missing files
        // would compare equal; asking for a line end first rules that out.
        QVERIFY(file.count("\r\n") > 0);
        QCOMPARE(contentsOf(path(dump.chopped(4) + "_K340Hex_End.txt")), file);
    }
}

// Each dump of a terminal whose memory grows begins with all the records of the one before it:
// merged, only its further records are keyed and counted; a dump without good records between
// them breaks that chain, and the dump after it is keyed whole. Both ways give the same records,
// summaries (in text and JSON) and counts in the period, merged or each dump's own.
void QuorvelPeriodTest::grownDumps_data()
{
    QTest::addColumn<QStringList>("merge");
    QTest::addColumn<QString>("periodLine");
    QTest::addColumn<QString>("brokenPeriodLineStart");
    QTest::addColumn<int>("periodInRange");

    // The last dump holds every record as often as any dump does: 28, of 70 in all.
    QTest::newRow("merged")
        << QStringList{"--merge"}
        << "period: 28 good records merged from 4 dumps, 42 repeats left out, 4 in range, 8 on "
           "dates that do not exist: g3.hex:15 (2026-02-29), g3.hex:16 (2026-02-29), g3.hex:18 "
           "(2026-02-29), g3.hex:20 (2026-02-29), g4.hex:22 (2026-02-30), g4.hex:24 (2026-02-30), "
           "g4.hex:25 (2026-02-30), g4.hex:27 (2026-02-30)"
        << "period: 28 good records merged from 7 dumps, 42 repeats left out, 4 in range, 8 on"
        << 4;
    // Each dump's records are all taken, the 28th and the 29th again with every later dump.
    QTest::newRow("each dump's own")
        << QStringList()
        << "period: 70 good records, 12 in range, 12 on dates that do not exist: g3.hex:15 "
           "(2026-02-29), g3.hex:16 (2026-02-29), g3.hex:18 (2026-02-29), g3.hex:20 (2026-02-29), "
           "g4.hex:15 (2026-02-29), g4.hex:16 (2026-02-29), g4.hex:18 (2026-02-29), g4.hex:20 "
           "(2026-02-29), g4.hex:22 (2026-02-30), g4.hex:24 (2026-02-30) and 2 more"
        << "period: 70 good records, 12 in range, 12 on" << 12;
}

void QuorvelPeriodTest::grownDumps()
{
    QFETCH(QStringList, merge);
    QFETCH(QString, periodLine);
    QFETCH(QString, brokenPeriodLineStart);
    QFETCH(int, periodInRange);
    QByteArrayList memory;
    QStringList grown;
    for (int day = 1; day <= 4; ++day) {
        for (int person = 1; person <= 3; ++person) {
            const QByteArray id = QByteArray::number(person).rightJustified(6, '0');
            const QByteArray date = "2602" + QByteArray::number(26 + day);
            // Days 27 to 30 of February, the 29th and 30th of which do not exist; a double
            // punch now and then, and a punch a later day repeats.
            memory << id + date + "0800";
            if (person == day % 3 + 1)
                memory << id + date + "0800";
            memory << id + "26022708" + "00";
        }
        const QString name = QStringLiteral("g%1.hex").arg(day);
        writeFile(name, dumpOf(memory));
        grown << name;
    }
    const QStringList period = merge + QStringList{"--from", "2026-02-28", "--to", "2026-03-01"};
    const CliRun chained = run(period + QStringList{"--csv", "chained.csv"} + grown);
    QCOMPARE(chained.exitCode, 0);
    for (const char *bad : {"bad1.hex", "bad2.hex", "bad3.hex"})
        writeFile(bad, dumpOf({"0000992613011200"}));
    const QStringList broken = {grown[0], "bad1.hex", grown[1], "bad2.hex",
                                grown[2], "bad3.hex", grown[3]};
    const CliRun whole = run(period + QStringList{"--csv", "whole.csv"} + broken);
    QCOMPARE(whole.exitCode, 0);
    const CliRun json = run(period + QStringList{"--json", "--csv", "json.csv"} + grown);
    QCOMPARE(json.exitCode, 0);

    QCOMPARE(contentsOf(path("chained.csv")), contentsOf(path("whole.csv")));
    const QStringList out = chained.out.split(u'\n', Qt::SkipEmptyParts);
    const QStringList wholeOut = whole.out.split(u'\n', Qt::SkipEmptyParts);
    const QStringList jsonOut = json.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 5);
    QCOMPARE(wholeOut.size(), 8);
    QCOMPARE(jsonOut.size(), 5);
    // The 28th comes with the second dump, and every later dump repeats it.
    for (const auto &[line, inRange] : {std::pair{0, 0}, {1, 4}, {2, 4}, {3, 4}}) {
        QVERIFY2(out[line].contains(QStringLiteral(", %1 in range").arg(inRange)),
                 qPrintable(out[line]));
        QCOMPARE(out[line], wholeOut[2 * line]);
        QCOMPARE(QJsonDocument::fromJson(jsonOut[line].toUtf8()).object().value("inRange"),
                 inRange);
    }
    QCOMPARE(out[4], periodLine);
    QVERIFY2(wholeOut[7].startsWith(brokenPeriodLineStart), qPrintable(wholeOut[7]));
    const QJsonObject jsonPeriod =
        QJsonDocument::fromJson(jsonOut[4].toUtf8()).object().value("period").toObject();
    QCOMPARE(jsonPeriod.value("inRange"), periodInRange);
}

// No window is needed, so the guiless main lets the test run without a display. The class is
// declared in this source file, so the moc output has to be included here for its slots to be
// found.
QTEST_GUILESS_MAIN(QuorvelPeriodTest)
#include "tst_quorvelperiod.moc"
