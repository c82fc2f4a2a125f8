/*
 * Feeds argument lists straight to parseBatchOptions, without starting the program, and checks
 * that each gives either options or a usage error. The accepted rows compare the parsed options
 * with a default-built BatchOptions altered by a small function, so a row states just what its
 * arguments change. The refused rows expect no options and the message word for word. Rows with
 * several mistakes at once also fix the order in which the parser makes its checks.
 */
#include <batchoptions.h>

#include <QTest>

#include <functional>

// What a failed comparison prints: every field that a command line sets.
char *toString(const BatchOptions &options)
{
    // An unset end of the period prints as "-", so it cannot be taken for a date in the output of
    // a failed comparison.
    const auto day = [](const std::optional<QDate> &date) {
        return date ? date->toString(Qt::ISODate) : QStringLiteral("-");
    };
    // The arg() calls must keep the order of the placeholders, as each call fills the lowest
    // numbers still left: kind takes %1, the next call with its three texts %2 to %4, json %5. A
    // new field needs its placeholder and its argument at matching positions.
    const QString text =
        QStringLiteral("kind %1, machine %2, -o \"%3\", dumps %4, json %5, lock-wait %6 ms, "
                       "prefix-folder %7, strict %8, rejects \"%9\", csv \"%10\", century %11, "
                       "bom %12, merge %13, from %14, to %15, daily \"%16\", staff \"%17\", "
                       "staff-encoding %18, repeat-minutes %19, day-start %20 s, headings %21")
            .arg(int(options.kind))
            .arg(options.machineTexts.join(u','), options.outputFolder, options.dumps.join(u' '))
            .arg(options.json)
            .arg(options.lockWait.count())
            .arg(options.prefixFolder)
            .arg(options.strict)
            .arg(options.rejectsPath, options.csvPath)
            .arg(options.century)
            .arg(options.csvByteOrderMark)
            .arg(options.merge)
            .arg(day(options.range.from), day(options.range.to), options.dailyPath,
                 options.staffPath)
            .arg(options.staffEncoding ? int(*options.staffEncoding) : -1)
            .arg(options.repeatMinutes)
            .arg(options.dayStart)
            .arg(int(options.headings));
    // QTest frees the returned text with delete[], so it has to be a copy from qstrdup. The buffer
    // behind qPrintable is gone at the end of the statement.
    return qstrdup(qPrintable(text));
}

namespace {

using Change = std::function<void(BatchOptions &)>;

// Puts a program name in front, as in a real argument list, so that the rows hold only what a user
// types after it.
BatchOptionsResult parse(const QStringList &arguments)
{
    return parseBatchOptions(QStringList{QStringLiteral("quorvel-cli")} + arguments);
}

// Builds the expected value of a row from the defaults of BatchOptions and the single dump a.hex.
// The change runs last, so a row with other dumps can replace the list, as the one with three
// dumps does.
BatchOptions changed(const Change &change)
{
    BatchOptions options;
    options.dumps = QStringList{QStringLiteral("a.hex")};
    change(options);
    return options;
}

} // namespace

// QTest runs the private slots as tests. One whose name ends in _data fills the rows for the slot
// of the same name without that ending, so both must be renamed together.
class BatchOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
};

void BatchOptionsTest::accepted_data()
{
    // The column names and types must match the QFETCH lines in accepted(), which look them up by
    // name while the test runs.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<BatchOptions>("expected");

    QTest::newRow("a dump alone takes every default")
        << QStringList{"a.hex"} << changed([](BatchOptions &) {});
    // Pins the values of the defaults: k340, machine 18, century 20 and a lock wait of 10 seconds
    // must equal an untouched BatchOptions. The other rows take their defaults from the struct and
    // would follow a changed one unnoticed.
    QTest::newRow("the defaults given as written")
        << QStringList{"--kind", "k340",        "--machine", "18",   "--century",
                       "20",     "--lock-wait", "10",        "a.hex"}
        << changed([](BatchOptions &) {});
    // Mixes values joined by "=" with one given as the next argument. Only --rejects goes to
    // standard output here, since two outputs there are refused, and --bom is accepted because
    // --csv names a text file.
    QTest::newRow("records, every value and flag")
        << QStringList{"--kind=k560",
                       "--machine=999",
                       "-o",
                       "out",
                       "--json",
                       "--strict",
                       "--prefix-folder",
                       "--lock-wait=0",
                       "--rejects=-",
                       "--csv=r.csv",
                       "--bom",
                       "--century=19",
                       "a.hex"}
        << changed([](BatchOptions &o) {
               o.kind = quorvel::OutputKind::K560;
               o.machineTexts = {"999"};
               o.outputFolder = "out";
               o.json = o.strict = o.prefixFolder = o.csvByteOrderMark = true;
               // Zero is the lower end of the range and a valid wait, not a sign that the option
               // is absent.
               o.lockWait = std::chrono::seconds(0);
               o.rejectsPath = "-";
               o.csvPath = "r.csv";
               o.century = 19;
           });
    // The staff, day-start, headings and repeat options are refused without --daily, so they are
    // tried together with it. 1440 is the largest number of repeat minutes accepted.
    QTest::newRow("a period with its daily sheet")
        << QStringList{"--merge",
                       "--from=2026-03-01",
                       "--to=2026-03-31",
                       "--daily=d.xlsx",
                       "--staff=s.csv",
                       "--staff-encoding=gb18030",
                       "--day-start=22:30",
                       "--headings=zh",
                       "--repeat-minutes=1440",
                       "a.hex"}
        << changed([](BatchOptions &o) {
               o.merge = true;
               o.range = {QDate(2026, 3, 1), QDate(2026, 3, 31)};
               o.dailyPath = "d.xlsx";
               o.staffPath = "s.csv";
               o.staffEncoding = quorvel::StaffEncoding::Gb18030;
               // The time of day is kept as seconds since midnight: 22:30 is 79200 + 1800 = 81000.
               o.dayStart = 22 * 3600 + 30 * 60;
               o.headings = quorvel::SheetLanguage::Chinese;
               o.repeatMinutes = 1440;
           });
    // Both ends may fall on the same date; only a --from later than --to is refused.
    QTest::newRow("a period of one day")
        << QStringList{"--from", "2026-03-01", "--to", "2026-03-01", "a.hex"}
        << changed([](BatchOptions &o) {
               o.range = {QDate(2026, 3, 1), QDate(2026, 3, 1)};
           });
    // The list is split at its commas and keeps its order, so 12 belongs to a.hex, 13 to b.hex and
    // 14 to c.hex.
    QTest::newRow("one machine number per dump")
        << QStringList{"--machine", "12,13,14", "a.hex", "b.hex", "c.hex"}
        << changed([](BatchOptions &o) {
               o.machineTexts = {"12", "13", "14"};
               o.dumps = {"a.hex", "b.hex", "c.hex"};
           });
    // machineTexts keeps its default here. What standard data refuses is a --machine that was
    // given, not a value in the field.
    QTest::newRow("standard data without a machine number")
        << QStringList{"--kind", "standard", "a.hex"}
        << changed([](BatchOptions &o) { o.kind = quorvel::OutputKind::StandardData; });
    // Repeating a flag changes nothing, whereas an option with a value is refused when repeated,
    // even with the same value.
    QTest::newRow("a flag given twice") << QStringList{"--json", "--json", "a.hex"}
                                        << changed([](BatchOptions &o) { o.json = true; });
    // The ending of the daily sheet is compared without regard to case. Standard output counts as
    // a text CSV, so --bom may go with --csv "-".
    QTest::newRow("a .CSV sheet and --bom for a text CSV")
        << QStringList{"--daily", "D.CSV", "--csv", "-", "--bom", "a.hex"}
        << changed([](BatchOptions &o) {
               o.dailyPath = "D.CSV";
               o.csvPath = "-";
               o.csvByteOrderMark = true;
           });
}

void BatchOptionsTest::accepted()
{
    QFETCH(QStringList, arguments);
    QFETCH(BatchOptions, expected);

    const BatchOptionsResult result = parse(arguments);
    // Comparing the message first makes a wrongly refused line fail with the parser's reason. The
    // check of options must stay ahead of the dereference: QVERIFY leaves the function when it
    // fails.
    QCOMPARE(result.usageError, QString());
    QVERIFY(result.options);
    QCOMPARE(*result.options, expected);
}

void BatchOptionsTest::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("an unknown option")
        << QStringList{"--fast", "a.hex"} << "Unknown option 'fast'.";
    QTest::newRow("a value missing")
        << QStringList{"a.hex", "--kind"} << "Missing value after '--kind'.";
    // The argument starts like an option, yet the answer is about negative numbers and not about
    // an unknown option.
    QTest::newRow("a negative number")
        << QStringList{"-1", "a.hex"}
        << "\"-1\" is a negative number: --machine and --century are whole numbers from 0 up";
    // Two --machine options may be meant as one list, so this message adds how a list is written.
    // Other repeated options get the short ending seen in the next row.
    QTest::newRow("--machine twice")
        << QStringList{"--machine", "12", "--machine", "13", "a.hex", "b.hex"}
        << "--machine is given 2 times (\"12\", \"13\"); give it once, with one number for every "
           "dump or a list of one per dump such as 12,13";
    QTest::newRow("a value twice") << QStringList{"--lock-wait", "1", "--lock-wait", "1", "a.hex"}
                                   << "--lock-wait is given 2 times (\"1\", \"1\"); give it once";
    // Kind names are compared with their case: K340 is not k340.
    QTest::newRow("--kind") << QStringList{"--kind", "K340", "a.hex"}
                            << "--kind is standard, k340 or k560, not \"K340\"";
    QTest::newRow("--machine for standard data")
        << QStringList{"--kind", "standard", "--machine", "18", "a.hex"}
        << "--machine goes in front of records: use --kind k340 or k560";
    // No --kind is given, so the range of k340 applies; 999 would be accepted for k560.
    QTest::newRow("--machine beyond the kind")
        << QStringList{"--machine", "999", "a.hex"}
        << "--machine for k340 is a whole number from 0 to 255, or a list of one per dump "
           "separated by commas alone such as 12,13,14, not \"999\"";
    // For a list the message also names the entry that failed, counted from 1: in "1,1000" it is
    // number 2.
    QTest::newRow("--machine list with one number wrong")
        << QStringList{"--kind", "k560", "--machine", "1,1000", "a.hex", "b.hex"}
        << "--machine for k560 is a whole number from 0 to 999, or a list of one per dump "
           "separated by commas alone such as 12,13,14, not \"1,1000\" (number 2 is \"1000\")";
    QTest::newRow("--lock-wait") << QStringList{"--lock-wait", "3601", "a.hex"}
                                 << "--lock-wait is a whole number of seconds from 0 to 3600, "
                                    "not \"3601\"";
    QTest::newRow("--century") << QStringList{"--century", "100", "a.hex"}
                               << "--century is a whole number from 0 to 99, not \"100\"";
    // 2026 is no leap year, so the text has the right form but names no date.
    QTest::newRow("--from") << QStringList{"--from", "2026-02-29", "a.hex"}
                            << "--from is a date that exists, as YYYY-MM-DD, not \"2026-02-29\"";
    // An empty value is a wrong date, not the same as leaving --to out.
    QTest::newRow("--to") << QStringList{"--to", "", "a.hex"}
                          << "--to is a date that exists, as YYYY-MM-DD, not \"\"";
    // The two dates are compared once both are read, so their order on the command line does not
    // matter.
    QTest::newRow("--from after --to")
        << QStringList{"--to", "2026-03-01", "--from", "2026-03-02", "a.hex"}
        << "--from 2026-03-02 is after --to 2026-03-01";
    QTest::newRow("--repeat-minutes") << QStringList{"--repeat-minutes", "1441", "a.hex"}
                                      << "--repeat-minutes is a whole number from 0 to 1440, not "
                                         "\"1441\"";
    QTest::newRow("--staff-encoding") << QStringList{"--staff-encoding", "utf8", "a.hex"}
                                      << "--staff-encoding is utf-8 or gb18030, not \"utf8\"";
    QTest::newRow("--day-start") << QStringList{"--day-start", "24:00", "a.hex"}
                                 << "--day-start is a time of day as HH:MM from 00:00 to 23:59, "
                                    "not \"24:00\"";
    QTest::newRow("--headings") << QStringList{"--headings", "cn", "a.hex"}
                                << "--headings is en or zh, not \"cn\"";
    // The four options share one wording, so the loop puts each name into both the row's title and
    // the expected text.
    for (const char *option : {"rejects", "csv", "daily", "staff"})
        QTest::addRow("--%s without a file name", option)
            << QStringList{QStringLiteral("--%1").arg(option), "", "a.hex"}
            << QStringLiteral("--%1 needs a file name").arg(option);
    QTest::newRow("two outputs to standard output")
        << QStringList{"--rejects", "-", "--daily", "-", "a.hex"}
        << "only one of --rejects, --csv and --daily can go to standard output";
    QTest::newRow("no dump") << QStringList{"--json"} << "no dump given";
    // Two numbers for one dump do not match. A single number is no list and serves every dump.
    QTest::newRow("a machine list longer than the dumps")
        << QStringList{"--machine", "12,13", "a.hex"}
        << "--machine \"12,13\" has 2 numbers, but a list has one per dump, in their order "
           "(dumps given: 1); or give one number for every dump";
    // Any one option of the group brings the message for the whole group; --to stands for them
    // here.
    QTest::newRow("records asked of standard data")
        << QStringList{"--kind", "standard", "--to", "2026-03-01", "a.hex"}
        << "--rejects, --csv, --merge, --from, --to and --daily need records: use --kind k340 "
           "or k560";
    QTest::newRow("--daily of another format") << QStringList{"--daily", "d.ods", "a.hex"}
                                               << "--daily is a file ending in .csv or .xlsx, not "
                                                  "\"d.ods\"";
    QTest::newRow("--repeat-minutes without --daily")
        << QStringList{"--repeat-minutes", "2", "a.hex"}
        << "--staff and --repeat-minutes go with --daily";
    QTest::newRow("--headings without --daily")
        << QStringList{"--headings", "en", "a.hex"} << "--day-start and --headings go with --daily";
    // --daily is given so that the missing --staff is the only mistake.
    QTest::newRow("--staff-encoding without --staff")
        << QStringList{"--daily", "d.csv", "--staff-encoding", "utf-8", "a.hex"}
        << "--staff-encoding goes with --staff";
    QTest::newRow("--bom without --csv")
        << QStringList{"--bom", "a.hex"} << "--bom goes with a --csv file that is no .xlsx";

    // A command line with several mistakes is told of the first one checked.
    QTest::newRow("several: a repeat before any value")
        << QStringList{"--kind", "k999", "--headings", "en", "--headings", "zh", "a.hex"}
        << "--headings is given 2 times (\"en\", \"zh\"); give it once";
    // --lock-wait is repeated first on the line, yet --repeat-minutes is reported: the order is
    // that of the checks, not of the arguments.
    QTest::newRow("several: --lock-wait repeated after the others")
        << QStringList{"--lock-wait",      "1", "--lock-wait", "2", "--repeat-minutes", "1",
                       "--repeat-minutes", "2", "a.hex"}
        << "--repeat-minutes is given 2 times (\"1\", \"2\"); give it once";
    QTest::newRow("several: --lock-wait before --century")
        << QStringList{"--century", "100", "--lock-wait", "x", "a.hex"}
        << "--lock-wait is a whole number of seconds from 0 to 3600, not \"x\"";
    // The comparison of the two dates is made among the checks of single values, ahead of the one
    // for --repeat-minutes, whose value is wrong too.
    QTest::newRow("several: --from after --to before --repeat-minutes")
        << QStringList{"--repeat-minutes", "x",    "--from", "2026-03-02", "--to",
                       "2026-03-01",       "a.hex"}
        << "--from 2026-03-02 is after --to 2026-03-01";
    QTest::newRow("several: --repeat-minutes before --staff-encoding")
        << QStringList{"--staff-encoding", "x", "--repeat-minutes", "x", "a.hex"}
        << "--repeat-minutes is a whole number from 0 to 1440, not \"x\"";
    // The empty file name stands first on the line, but file names are checked after the values.
    QTest::newRow("several: a value before a file name")
        << QStringList{"--rejects", "", "--headings", "x", "a.hex"}
        << "--headings is en or zh, not \"x\"";
    QTest::newRow("several: --day-start without --daily before --staff-encoding without --staff")
        << QStringList{"--staff-encoding", "utf-8", "--day-start", "07:00", "a.hex"}
        << "--day-start and --headings go with --daily";
}

void BatchOptionsTest::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const BatchOptionsResult result = parse(arguments);
    // A refused line must carry no options at all, so a caller can decide by looking at options
    // alone.
    QVERIFY(!result.options);
    QCOMPARE(result.usageError, error);
}

// No widgets are used, so a main with a QCoreApplication is enough. The moc include after it is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(BatchOptionsTest)
#include "tst_batchoptions.moc"
