/*
 * Runs the command-line program against simulated terminals to check how one run with a roster
 * works several serial lines. Each test starts its simulators, writes a CSV roster that names
 * their device paths, runs the program once with --roster, and compares the exit code and the
 * printed lines with what the roster asks for. Several tests then also look at the simulators
 * themselves, since frames and settings on the wire show what really went out, whatever the
 * program printed. The simulators must be running before the roster is written, because their
 * device paths go into its rows.
 */
#include "cliprocess.h"
#include "terminalsimulator.h"
#include "vardeckclitest.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using termsim::Behaviour;
using termsim::TerminalSimulator;

namespace {

// A bus whose terminals have the given machine numbers, each with the serial number 0000NN.
Behaviour bus(const QList<int> &machines)
{
    // The list must not be empty: its first number becomes the simulator's own terminal, the
    // others are appended as further terminals on the same line.
    Behaviour behaviour;
    behaviour.machineNumber = quint8(machines.first());
    // The decimal digits are read as hexadecimal: 23 becomes "000023" and then the bytes 00 00 23,
    // so a serial number shown in hexadecimal looks like the machine number. The padding to six
    // digits also keeps the digit count even, two for each byte.
    behaviour.serialNumber =
        QByteArray::fromHex(QByteArray::number(machines.first()).rightJustified(6, '0'));
    for (qsizetype i = 1; i < machines.size(); ++i)
        behaviour.otherTerminals.append(
            {quint8(machines[i]),
             QByteArray::fromHex(QByteArray::number(machines[i]).rightJustified(6, '0'))});
    return behaviour;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, apart from init and the
// _data function, which it calls itself. A helper belongs under plain private, or it would be
// taken for a test.
class RosterCliTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fourLinesAtOnce();
    void jsonNamesPortAndName();
    void badRosterSendsNothing_data();
    void badRosterSendsNothing();
    void onlyChoosesRows();
    void oneDeviceUnderTwoSpellingsIsOneLine();
    void portThatDoesNotOpenLeavesItsTerminalsUntried();
    void waitForAnUnsettledLineIsToldOncePerLine();

private:
    QString writeRoster(const QByteArray &text);

    // Holds the roster and, in one test, a link to a device; the folder and its contents are
    // removed when the next test replaces it.
    std::unique_ptr<QTemporaryDir> folder;
    // The simulators in the order a test started them, which need not be the order of the roster's
    // rows. They must stay here until the test's last check, as the program talks to them and the
    // checks read them.
    std::vector<std::unique_ptr<TerminalSimulator>> lines;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// simulators or the roster of the one before.
void RosterCliTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    lines.clear();
}

QString RosterCliTest::writeRoster(const QByteArray &text)
{
    // The name is fixed, so a second call within one test would overwrite the first roster.
    const QString path = folder->filePath(QStringLiteral("roster.csv"));
    QFile file(path);
    // QVERIFY returns without a value and so cannot be used in a function that returns a QString;
    // qFatal ends the whole test program instead. The file is closed when this function returns,
    // so its text is on disk before the program is started.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the roster");
    return path;
}

void RosterCliTest::fourLinesAtOnce()
{
    // Line B has no terminal 22; line C hangs up in the middle of terminal 32's logo; line D is
    // listed in two rows around the others.
    lines.push_back(startedTerminal(bus({1, 2, 3})));
    lines.push_back(startedTerminal(bus({21, 23})));
    Behaviour dropping = bus({31, 32, 33, 34});
    // A logo takes 32 frames, so terminal 31 uses frames 1 to 32 and the line drops at the eighth
    // frame for terminal 32. Terminals 33 and 34 are then left untried.
    dropping.hangUpAfterFrame = 40;
    lines.push_back(startedTerminal(dropping));
    lines.push_back(startedTerminal(bus({41, 42})));
    const QString a = lines[0]->devicePath();
    const QString b = lines[1]->devicePath();
    const QString c = lines[2]->devicePath();
    const QString d = lines[3]->devicePath();
    // The quoted names hold a comma, which must not split the field. The line starting with #
    // yields no terminal.
    const QString roster = writeRoster(QStringLiteral("port,machine,name\n"
                                                      "# four buildings\n"
                                                      "%1,1-3,Building A\n"
                                                      "%4,41,\"Hall D, north\"\n"
                                                      "%2,21-23,Building B\n"
                                                      "%3,31-34,Building C\n"
                                                      "%4,42,\"Hall D, south\"\n")
                                           .arg(a, b, c, d)
                                           .toUtf8());

    const CliRun cli = runProgram(Cli, {"--roster", roster, "logo", SampleLogo});
    // One terminal that did not answer is enough for exit code 1, though eight others did.
    QCOMPARE(cli.exitCode, 1);
    // Results come in the order of the roster's rows, although the lines are worked at the same
    // time: 42 is last because its row is. The summaries follow the first row of each line, hence
    // a, d, b, c. The total adds them up: 3 + 2 + 2 + 1 answered, 22 and 32 not answered, 33 and
    // 34 not tried.
    QCOMPARE(
        untimedLines(cli.out),
        (QStringList{
            a + " (Building A) 1: Download complete!", a + " (Building A) 2: Download complete!",
            a + " (Building A) 3: Download complete!",
            d + " (Hall D, north) 41: Download complete!",
            b + " (Building B) 21: Download complete!",
            b + " (Building B) 22: Communication failed!",
            b + " (Building B) 23: Download complete!", c + " (Building C) 31: Download complete!",
            c + " (Building C) 32: Communication failed!",
            d + " (Hall D, south) 42: Download complete!", a + ": 3 answered, 0 not answered",
            d + ": 2 answered, 0 not answered", b + ": 2 answered, 1 not answered: 22",
            c + ": 1 answered, 1 not answered: 32; 2 not tried: 33,34",
            "in all (4 lines): 8 answered, 2 not answered, 2 not tried"}));
    // The dropped line ends that line's work only, and says so.
    QVERIFY2(cli.err.contains(c + ": the line failed; the remaining 2 machine number(s) were not "
                                  "tried"),
             qPrintable(cli.err));
    // Every terminal that was tried got its frames, on its own line.
    const QList<int> framesPerLine{96, 65, 40, 64};
    for (size_t line = 0; line < lines.size(); ++line) {
        // The program can end before the simulator has counted its last exchange, so the count is
        // awaited before it is compared.
        lines[line]->waitForExchanges(framesPerLine[int(line)], 2000);
        QCOMPARE(lines[line]->exchanges().size(), framesPerLine[int(line)]);
    }
}

void RosterCliTest::jsonNamesPortAndName()
{
    lines.push_back(startedTerminal(bus({1})));
    lines.push_back(startedTerminal(bus({2})));
    const QString a = lines[0]->devicePath();
    const QString b = lines[1]->devicePath();
    // The machine column stands before the port here, so columns must be found by the header's
    // names and not by position. The second row leaves its name empty.
    const QString roster =
        writeRoster(QStringLiteral("machine,port,name\n1,%1,一号楼\n2,%2,\n").arg(a, b).toUtf8());
    const CliRun cli = runProgram(Cli, {"--roster", roster, "--json", "settings", "--door"});
    QCOMPARE(cli.exitCode, 0);
    const QStringList out = cli.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(out.size(), 5); // two terminals, two lines, all
    const QJsonObject first = QJsonDocument::fromJson(out[0].toUtf8()).object();
    QCOMPARE(first.value("port").toString(), a);
    QCOMPARE(first.value("name").toString(), "一号楼");
    QCOMPARE(first.value("machine").toInt(), 1);
    QCOMPARE(first.value("message").toString(), "Set successfully!");
    const QJsonObject second = QJsonDocument::fromJson(out[1].toUtf8()).object();
    QCOMPARE(second.value("port").toString(), b);
    QCOMPARE(second.value("name").toString(), "");
    // A line's summary lists the machine numbers that answered, while the total further down gives
    // only counts. Index 3 is the second line's summary, after two terminals and the first line.
    const QJsonObject lineB = QJsonDocument::fromJson(out[3].toUtf8()).object();
    QCOMPARE(lineB.value("port").toString(), b);
    QCOMPARE(lineB.value("answered").toVariant().toList(), QVariantList{2});
    const QJsonObject all = QJsonDocument::fromJson(out[4].toUtf8()).object();
    QCOMPARE(all.value("lines").toInt(), 2);
    QCOMPARE(all.value("answered").toInt(), 2);
    QCOMPARE(all.value("notTried").toInt(), 0);
    // The --door option must have reached both terminals, not just been reported as set.
    QCOMPARE(lines[0]->settings().mode, quint8(1));
    QCOMPARE(lines[1]->settings().mode, quint8(1));
}

void RosterCliTest::badRosterSendsNothing_data()
{
    QTest::addColumn<QString>("roster"); // %1 stands for a simulated line
    QTest::addColumn<QStringList>("arguments");
    // A piece of the message expected on standard error.
    QTest::addColumn<QString>("error");

    QTest::newRow("bad machine list on line 3") << "port,machine\n%1,1\n%1,2-x\n"
                                                << QStringList{"settings"} << "line 3: machine:";
    QTest::newRow("terminal listed twice") << "port,machine,name\n%1,1-3,A\n\n%1,3,B\n"
                                           << QStringList{"settings"} << "line 4: machine 3 on";
    QTest::newRow("with --port") << "port,machine\n%1,1\n"
                                 << QStringList{"--port", "/dev/null", "settings"} << "--port";
    QTest::newRow("with renumber")
        << "port,machine\n%1,1\n"
        << QStringList{"renumber", "5"}
        << "--roster belongs to settings, serial-read, serial-write and logo, not to renumber";
    QTest::newRow("--only matching nothing")
        << "port,machine,name\n%1,1,A\n"
        << QStringList{"--only", "B", "settings"} << "no row's name contains \"B\"";
}

void RosterCliTest::badRosterSendsNothing()
{
    QFETCH(QString, roster);
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    lines.push_back(startedTerminal(bus({1, 2, 3})));
    // A single arg call fills in every %1, so both rows of a roster name the same line.
    const QString path = writeRoster(roster.arg(lines[0]->devicePath()).toUtf8());
    const CliRun cli = runProgram(Cli, QStringList{"--roster", path} + arguments);
    // Exit code 2 marks a refused command line or roster, as opposed to 1 for terminals that did
    // not answer or were not tried.
    QCOMPARE(cli.exitCode, 2);
    QCOMPARE(cli.out, QString());
    QVERIFY2(cli.err.contains(error), qPrintable(cli.err));
    // Bytes already sent would need a moment to reach the simulator; without this pause the check
    // for none could pass too early.
    QTest::qWait(50);
    QCOMPARE(lines[0]->receivedBytes(), QByteArray());
}

void RosterCliTest::onlyChoosesRows()
{
    lines.push_back(startedTerminal(bus({1, 2})));
    lines.push_back(startedTerminal(bus({5})));
    const QString a = lines[0]->devicePath();
    const QString b = lines[1]->devicePath();
    const QString roster = writeRoster(
        QStringLiteral("port,machine,name\n%1,1,Building A\n%2,5,Building B\n%1,2,Building A2\n")
            .arg(a, b)
            .toUtf8());
    // The choice matches any part of a name: "Building A" also takes in "Building A2", but not
    // "Building B".
    const CliRun cli =
        runProgram(Cli, {"--roster", roster, "--only", "Building A", "serial-write", "0A0B0C"});
    QCOMPARE(cli.exitCode, 0);
    // The line left out by --only is missing from the total as well, which speaks of one line.
    QCOMPARE(untimedLines(cli.out), (QStringList{a + " (Building A) 1: Set successfully!",
                                                 a + " (Building A2) 2: Set successfully!",
                                                 a + ": 2 answered, 0 not answered",
                                                 "in all (1 line): 2 answered, 0 not answered"}));
    QCOMPARE(lines[1]->receivedBytes(), QByteArray());
}

// Rows naming one line through a link and its target are worked as one line, one frame at a
// time, and the user is told which rows were merged.
void RosterCliTest::oneDeviceUnderTwoSpellingsIsOneLine()
{
    lines.push_back(startedTerminal(bus({1, 2, 3, 4})));
    const QString real = lines[0]->devicePath();
    const QString link = folder->filePath(QStringLiteral("ttyBuildingA"));
    QVERIFY(lines[0]->linkTo(link));
    const QString roster =
        writeRoster(QStringLiteral("port,machine\n%1,1-2\n%2,3-4\n").arg(real, link).toUtf8());
    const CliRun cli = runProgram(Cli, {"--roster", roster, "settings"});
    QCOMPARE(cli.exitCode, 0);
    // Had the two spellings been taken for two devices, the total would speak of 2 lines.
    QCOMPARE(untimedLines(cli.out).constLast(), "in all (1 line): 4 answered, 0 not answered");
    QVERIFY2(
        cli.err.contains(
            QStringLiteral("roster line 3 (%1) and line 2 (%2) name one device").arg(link, real)),
        qPrintable(cli.err));
    // Worked one after another: every frame was answered, none collided with another.
    QCOMPARE(lines[0]->exchanges().size(), 4);
    for (const termsim::Exchange &exchange : lines[0]->exchanges())
        QCOMPARE(exchange.reply.size(), 1);
}

void RosterCliTest::portThatDoesNotOpenLeavesItsTerminalsUntried()
{
    lines.push_back(startedTerminal(bus({1})));
    const QString a = lines[0]->devicePath();
    const QString roster =
        writeRoster(QStringLiteral("port,machine\n%1,1\n/dev/ttyNoSuchPort,5-6\n").arg(a).toUtf8());
    const CliRun cli = runProgram(Cli, {"--roster", roster, "serial-read"});
    QCOMPARE(cli.exitCode, 1);
    // The port that failed still gets its summary and counts as a line. Its terminals are not
    // tried rather than not answered, because no frame was sent to them. Without a name column,
    // the label is just the port and the machine number.
    QCOMPARE(
        untimedLines(cli.out),
        (QStringList{a + " 1: Communication succeeded! 000001", a + ": 1 answered, 0 not answered",
                     "/dev/ttyNoSuchPort: 0 answered, 0 not answered; 2 not tried: 5,6",
                     "in all (2 lines): 1 answered, 0 not answered, 2 not tried"}));
    // Either message will do: the port may be missed when it is looked up or when it is opened.
    QVERIFY2(cli.err.contains("/dev/ttyNoSuchPort: Serial port /dev/ttyNoSuchPort not found") ||
                 cli.err.contains("/dev/ttyNoSuchPort: Cannot open serial port"),
             qPrintable(cli.err));
    QVERIFY2(cli.err.contains("/dev/ttyNoSuchPort: the port did not open; its 2 machine "
                              "number(s) were not tried"),
             qPrintable(cli.err));
}

// Only terminal 1 answers on each line: after 2 goes unanswered, the openings for 3 and for 4
// both wait for the line to settle. Each line says so once, whole, naming its port, while the
// other line's thread writes too.
void RosterCliTest::waitForAnUnsettledLineIsToldOncePerLine()
{
    lines.push_back(startedTerminal(bus({1})));
    lines.push_back(startedTerminal(bus({1})));
    const QString a = lines[0]->devicePath();
    const QString b = lines[1]->devicePath();
    const QString roster =
        writeRoster(QStringLiteral("port,machine\n%1,1-4\n%2,1-4\n").arg(a, b).toUtf8());
    const CliRun cli = runProgram(Cli, {"--roster", roster, "settings"});
    QCOMPARE(cli.exitCode, 1);
    QCOMPARE(untimedLines(cli.out).constLast(), "in all (2 lines): 2 answered, 6 not answered");
    const QStringList errLines = cli.err.split(u'\n', Qt::SkipEmptyParts);
    // The whole text is compared, so a notice broken up by the other thread's output would fail
    // the test.
    const QString notice = QStringLiteral("vardeck-cli: waiting for the line on %1 to settle: an "
                                          "earlier frame went unanswered, and a late reply may "
                                          "still be on its way");
    QStringList told = errLines.filter(QStringLiteral("settle"));
    QStringList expected{notice.arg(a), notice.arg(b)};
    told.sort();
    expected.sort(); // the lines run side by side: either may wait first
    // Comparing whole lists also catches a repeated notice: four waits in all may give only two.
    QCOMPARE(told, expected);
}

// No window is used, so the test runs without a display. The class with Q_OBJECT is defined in
// this source file, which is why the moc output has to be included after it.
QTEST_GUILESS_MAIN(RosterCliTest)
#include "tst_rostercli.moc"
