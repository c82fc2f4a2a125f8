#include "../serial/linekinds.h"
#include "cliprocess.h"
#include "form1window.h"
#include "terminalsimulator.h"
#include "vardeckclitest.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using termsim::Behaviour;
using termsim::TerminalSimulator;

namespace {

// Passes no locale, so the expected texts of the tests that use it are the English ones.
CliRun runCli(const QStringList &arguments)
{
    return runProgram(Cli, arguments);
}

// In the window's language, for the texts compared with the window's.
CliRun runCliInChinese(const QStringList &arguments)
{
    return runProgram(Cli, arguments, QString(), 120'000, ChineseLocale);
}

// Terminal 18, whose serial number is made of 0x13, the address byte of number 19, on a paced
// line with terminal 17 beside it: whatever of 18's reply one exchange leaves on the line reads
// like 19's answer.
Behaviour eighteenBesideSeventeen()
{
    Behaviour line;
    line.pace9600 = true;
    line.serialNumber = QByteArray::fromHex("131313");
    line.otherTerminals.append({17, QByteArray::fromHex("000017")});
    return line;
}

// `terminal` on a line of its own, taking on `fromFrame2` once it has read its first frame.
std::unique_ptr<TerminalSimulator> changingTerminal(const Behaviour &terminal,
                                                    const Behaviour &fromFrame2)
{
    auto started = startedTerminal(terminal);
    TerminalSimulator *line = started.get();
    // Called on the simulator's own thread before it reads the next frame.
    started->setExchangeObserver(
        [line, fromFrame2](const termsim::Exchange &) { line->setBehaviour(fromFrame2); });
    return started;
}

// "machine=serial" for every terminal on the line.
QStringList terminalsOf(const TerminalSimulator &terminal)
{
    // toHex() gives lower case, so a serial number written as 0A0B0C is expected back as 0a0b0c.
    QStringList terminals;
    for (const Behaviour::BusTerminal &t : terminal.terminals())
        terminals << QStringLiteral("%1=%2").arg(t.machineNumber).arg(t.serialNumber.toHex());
    return terminals;
}

Behaviour busOfThreeWithOneSilent()
{
    // Machine numbers 1, 2 and 3 are asked; no terminal has number 2.
    Behaviour bus;
    bus.machineNumber = 1;
    bus.serialNumber = QByteArray::fromHex("000001");
    bus.otherTerminals = {{3, QByteArray::fromHex("000003")}};
    return bus;
}

} // namespace

class VardeckCliTest : public QObject
{
    Q_OBJECT

private slots:
    void wireMatchesWindow_data();
    void wireMatchesWindow();
    void logoProgressOnATerminal();
    void busOfThree_data();
    void busOfThree();
    void neverAFalseSuccess_data();
    void neverAFalseSuccess();
    void cutOffTailNeverAnswersTheNext_data();
    void cutOffTailNeverAnswersTheNext();
    void lateReplyNeverReachesTheNextProgram_data();
    void lateReplyNeverReachesTheNextProgram();
    void bytesThatCameAreNamed_data();
    void bytesThatCameAreNamed();
    void cleanRunAddsNoWaitToTheNext();
    void logoFileCheckedBeforeTheFirstFrame_data();
    void logoFileCheckedBeforeTheFirstFrame();
    void jsonLines();
    void scanJsonNamesTheNumbers();
    void networkPortAsTheWindowReadsIt();
    void usageErrors_data();
    void usageErrors();
    void messagesNameTheCommandLine_data();
    void messagesNameTheCommandLine();
    void portFailureEndsTheRun_data();
    void portFailureEndsTheRun();
};

void VardeckCliTest::wireMatchesWindow_data()
{
    QTest::addColumn<QStringList>("clicks");  // object names clicked in turn, the last runs
    QTest::addColumn<QStringList>("typed");   // NAME=text for the window's boxes
    QTest::addColumn<QStringList>("command"); // the same for vardeck-cli
    QTest::addColumn<bool>("silent");

    QTest::newRow("settings, defaults")
        << QStringList{"Command1"} << QStringList() << QStringList{"settings"} << false;
    // The two delays differ, so a value put in the wrong place would change the bytes: D_Timer=30
    // pairs with --unlock-delay 30 and dkys=99 with --punch-delay 99.
    QTest::newRow("settings, door, picture, traditional, unlock 30")
        << QStringList{"mkmode", "oem_log", "fontf", "Command1"}
        << QStringList{"D_Timer=30", "dkys=99"}
        << QStringList{"settings",       "--door", "--picture",     "--traditional",
                       "--unlock-delay", "30",     "--punch-delay", "99"}
        << false;
    // Both delays are given although the row's name speaks of one; 7 and 200 are far enough apart
    // to show which of them went into the frame.
    QTest::newRow("settings, bell with picture takes the punch delay")
        << QStringList{"oem_log", "Command1"} << QStringList{"dkys=7", "D_Timer=200"}
        << QStringList{"settings", "--picture", "--punch-delay", "7", "--unlock-delay", "200"}
        << false;
    // The terminal still answers as 18, and the program's line is expected to begin with "18", not
    // with "018" as typed.
    QTest::newRow("settings, machine number with leading zeros")
        << QStringList{"Command1"} << QStringList{"ADDRESS=018"}
        << QStringList{"--machine", "018", "settings"} << false;
    QTest::newRow("settings, silent terminal")
        << QStringList{"Command1"} << QStringList() << QStringList{"settings"} << true;
    QTest::newRow("renumber") << QStringList{"Cmd2"} << QStringList{"ADDRESS=40"}
                              << QStringList{"renumber", "40"} << false;
    QTest::newRow("serial read") << QStringList{"Command4"} << QStringList()
                                 << QStringList{"serial-read"} << false;
    QTest::newRow("serial write, mixed case")
        << QStringList{"Command5"} << QStringList{"xlh=a1B2c3"}
        << QStringList{"serial-write", "a1B2c3"} << false;
    // OpenFile comes first because the window has to know its logo before DOWNLOG sends it.
    QTest::newRow("logo") << QStringList{"OpenFile", "DOWNLOG"} << QStringList()
                          << QStringList{"logo", SampleLogo} << false;
    QTest::newRow("logo, silent terminal") << QStringList{"OpenFile", "DOWNLOG"} << QStringList()
                                           << QStringList{"logo", SampleLogo} << true;
}

// Does one job twice, by clicks in the window and by a command, each on a fresh simulator with the
// same behaviour. It then compares the bytes received, the message shown and the terminals' state
// afterwards.
void VardeckCliTest::wireMatchesWindow()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, command);
    QFETCH(bool, silent);
    Behaviour behaviour;
    behaviour.serialNumber = QByteArray::fromHex("12AB05");
    if (silent)
        behaviour.reply = Behaviour::Reply::Silent;

    const auto windowTerminal = startedTerminal(behaviour);
    Form1Window window;
    // Replaces the file dialog, which would otherwise wait for a person.
    window.setLogoFileChooser([](QWidget *, const QString &) { return SampleLogo; });
    window.form().COM1->setText(windowTerminal->devicePath());
    window.show();
    for (const QString &box : typed) {
        // Splits at every equals sign and uses the first two parts, so a typed text must not
        // contain one itself.
        const QStringList nameAndText = box.split(u'=');
        window.findChild<QLineEdit *>(nameAndText[0])->setText(nameAndText[1]);
    }
    // The boxes are filled before this loop, because the last click starts the job and reads them.
    for (const QString &name : clicks)
        QTest::mouseClick(window.findChild<QAbstractButton *>(name), Qt::LeftButton);

    const auto cliTerminal = startedTerminal(behaviour);
    const CliRun cli = runCliInChinese(QStringList{"--port", cliTerminal->devicePath()} + command);

    // Two streams that are both empty would compare equal, so the window must have sent something
    // first.
    QVERIFY(!windowTerminal->receivedBytes().isEmpty());
    QCOMPARE(cliTerminal->receivedBytes(), windowTerminal->receivedBytes());
    QCOMPARE(cli.exitCode, silent ? 1 : 0);
    // Output is labelled with the number the terminal has afterwards: renumbering to 40 reports
    // 40, while the other rows keep the default 18.
    const QString label =
        command.contains("renumber") ? QStringLiteral("40") : QStringLiteral("18");
    // A serial read adds the number after the message; the window shows it in the box xlh instead,
    // so the expected line is put together from both.
    const QString serial =
        command.contains("serial-read") ? u' ' + window.form().xlh->text() : QString();
    QCOMPARE(untimedLines(cli.out),
             QStringList{label + ": " + window.form().HELP1->text() + serial});
    QCOMPARE(terminalsOf(*cliTerminal), terminalsOf(*windowTerminal));
    QVERIFY2(!cli.err.contains("frame"), qPrintable(cli.err)); // no progress on a pipe
}

void VardeckCliTest::logoProgressOnATerminal()
{
    // Standard error on a pseudo-terminal, as when a person runs the command.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // The other end of a pseudo-terminal can be opened only after grantpt and unlockpt. O_NOCTTY
    // above keeps it from becoming the test's own controlling terminal.
    QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
    // ptsname returns a static buffer, so the name is copied at once.
    const QString errorTerminal = QString::fromLocal8Bit(ptsname(master));
    const auto terminal = startedTerminal({});
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANGUAGE can outrank LC_ALL in the choice of the message language; left in place, it could
    // turn the English texts expected below into others.
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(errorTerminal);
    process.start(Cli, {"--port", terminal->devicePath(), "logo", SampleLogo});
    // Nothing reads the pseudo-terminal during this wait, so the progress text must fit the
    // kernel's queue. At about 16 bytes for each of 32 frames it comes to some 500 bytes.
    QVERIFY(process.waitForFinished(30'000));
    // What it wrote stays queued on the terminal until read, also after the program ended.
    QByteArray shown;
    char buffer[4096];
    pollfd readable{master, POLLIN, 0};
    // Stops after 100 ms without news. Once the program has closed its end, poll reports the
    // hang-up again and again, and the failing read is then what ends the loop.
    while (poll(&readable, 1, 100) > 0) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        shown.append(buffer, n);
    }
    ::close(master);
    QCOMPARE(process.exitCode(), 0);
    // The carriage return shows that the line is redrawn in place. Together with the machine
    // number it also keeps "frame 1/32" from matching inside "frame 31/32".
    QVERIFY2(shown.contains("\r18: frame 1/32"), shown.constData());
    QVERIFY2(shown.contains("\r18: frame 32/32"), shown.constData());
    QCOMPARE(untimedLines(QString::fromUtf8(process.readAllStandardOutput())),
             QStringList{"18: Download complete!"});
}

void VardeckCliTest::busOfThree_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("terminalsAfter");
    QTest::addColumn<int>("frames"); // that went out on the line

    const QStringList untouched{"1=000001", "3=000003"};
    QTest::newRow("serial read on each")
        << QStringList{"--machine", "1-3", "serial-read"} << 1
        << QStringList{"1: Communication succeeded! 000001", "2: Communication failed!",
                       "3: Communication succeeded! 000003", "2 answered, 1 not answered: 2"}
        << untouched << 3;
    // The results follow the order of the list as given, 3, 2, 1, and are not sorted.
    QTest::newRow("serial write on each")
        << QStringList{"--machine", "3,2,1", "serial-write", "0A0B0C"} << 1
        << QStringList{"3: Set successfully!", "2: Communication failed!", "1: Set successfully!",
                       "2 answered, 1 not answered: 2"}
        << QStringList{"1=0a0b0c", "3=0a0b0c"} << 3;
    QTest::newRow("settings on the two that answer")
        << QStringList{"--machine", "1,3", "settings", "--door"} << 0
        << QStringList{"1: Set successfully!", "3: Set successfully!", "2 answered, 0 not answered"}
        << untouched << 2;
    // The silent terminal is given up after its first frame: 32 + 1 + 32 = 65.
    QTest::newRow("logo on each") << QStringList{"--machine", "1-3", "logo", SampleLogo} << 1
                                  << QStringList{"1: Download complete!",
                                                 "2: Communication failed!",
                                                 "3: Download complete!",
                                                 "2 answered, 1 not answered: 2"}
                                  << untouched << 65;
    QTest::newRow("logo file missing: no terminal is tried")
        << QStringList{"--machine", "1-3", "logo", "/nonexistent/bmp.txt"} << 1 << QStringList()
        << untouched << 0;
    // A scan expects silence, so it succeeds once one number has answered, although 0, 2, 4 and 5
    // did not; only a scan that finds nobody, as in the next row, ends with 1. Each number asked
    // costs one frame.
    QTest::newRow("scan finds the two")
        << QStringList{"--machine", "0-5", "scan", "--wait", "100"} << 0
        << QStringList{"1 000001", "3 000003", "2 of 6 machine numbers answered"} << untouched << 6;
    QTest::newRow("scan of numbers nobody has")
        << QStringList{"--machine", "4-5", "scan", "--wait", "50"} << 1
        << QStringList{"0 of 2 machine numbers answered"} << untouched << 2;
    // One frame changes both terminals, which then share number 7 and differ only in their serial
    // numbers. The single result line has no summary after it.
    QTest::newRow("renumber reaches every terminal")
        << QStringList{"renumber", "7"} << 0 << QStringList{"7: Set successfully!"}
        << QStringList{"7=000001", "7=000003"} << 1;
}

void VardeckCliTest::busOfThree()
{
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, terminalsAfter);
    QFETCH(int, frames);
    const auto terminal = startedTerminal(busOfThreeWithOneSilent());

    const CliRun cli = runCli(QStringList{"--port", terminal->devicePath()} + command);
    QCOMPARE(cli.exitCode, exitCode);
    QCOMPARE(untimedLines(cli.out), lines);
    QCOMPARE(terminalsOf(*terminal), terminalsAfter);
    terminal->waitForExchanges(frames, 2000); // a reply is counted once it has gone out
    QCOMPARE(terminal->exchanges().size(), frames);
}

void VardeckCliTest::neverAFalseSuccess_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<Behaviour>("fromFrame2"); // the line from the second frame on
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("exitCode");

    Behaviour doubledPaced; // every reply followed a byte time later by a spare copy
    doubledPaced.pace9600 = true;
    doubledPaced.extraReplyBytes = 1;
    Behaviour fifthSilent = doubledPaced;
    fifthSilent.faultAtFrame = 5;
    fifthSilent.faultReply = Behaviour::Reply::Silent;
    QTest::newRow("logo, doubled replies paced, frame 5 silent")
        << fifthSilent << fifthSilent << QStringList{"logo", SampleLogo}
        << QStringList{"18: Communication failed!"} << 1;
    // Frame 1 answered at once shows a line that answers at once; from frame 2 every reply has
    // its spare copy a byte time behind it, after the reply was taken.
    Behaviour atOnce;
    atOnce.atOnce = true;
    QTest::newRow("logo, at once, then doubled replies a byte time apart, frame 5 silent")
        << atOnce << fifthSilent << QStringList{"logo", SampleLogo}
        << QStringList{"18: Communication failed!"} << 1;

    // Terminal 18's serial number is made of 0x13, the address byte of number 19, and its reply
    // to its scan frame is just too late: whatever of it the next exchange finds and drops, the
    // rest reads like 19's answer. Terminal 17 answers first, in time, so that the scan has
    // seen the line keep its pace: on a loaded machine the pseudo-terminal may hand the late
    // tail over in one burst, which on a line of unknown pace cannot be told from a terminal
    // that answers at once.
    const Behaviour onTime = eighteenBesideSeventeen();
    Behaviour lateTail = onTime;
    lateTail.extraReplyBytes = 3;
    lateTail.replyDelayMs = 99;
    QTest::newRow("scan, tail of a late paced reply")
        << onTime << lateTail << QStringList{"--machine", "17-19", "scan", "--wait", "105"}
        << QStringList{"17 000017", "1 of 3 machine numbers answered"} << 0;
}

// A terminal's bytes for one frame never pass for the reply to a later one.
void VardeckCliTest::neverAFalseSuccess()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(Behaviour, fromFrame2);
    QFETCH(QStringList, command);
    QFETCH(QStringList, lines);
    QFETCH(int, exitCode);
    const auto terminal = changingTerminal(behaviour, fromFrame2);
    const CliRun cli = runCli(QStringList{"--port", terminal->devicePath()} + command);
    QCOMPARE(untimedLines(cli.out), lines);
    QCOMPARE(cli.exitCode, exitCode);
}

void VardeckCliTest::cutOffTailNeverAnswersTheNext_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<Behaviour>("fromFrame2");
    // 18's reply to its scan frame stops after two bytes; the rest follows 55 ms later, after
    // the scan's 50 ms wait for 18 has ended and, unless the link waits for the line to fall
    // quiet, after 19's frame has gone out. An echo or a beat holds the rest back further; on a
    // line that answers at once nothing but that wait keeps it from passing for 19's answer.
    const Behaviour onTime = eighteenBesideSeventeen();
    Behaviour heldTail = onTime;
    heldTail.extraReplyBytes = 3;
    heldTail.replyPauseAfter = 2;
    heldTail.replyPauseMs = 55;
    for (const LineKind &kind : lineKinds())
        QTest::addRow("%s", kind.name) << onLine(kind, onTime) << onLine(kind, heldTail);
}

// The rest of a reply cut off by the time limit never passes for the next terminal's answer, on
// every kind of line. Whether 18's reply still counts as in time depends on how soon the program
// began its wait after the write, which a loaded machine moves by milliseconds: both are true.
// 19, which is not on the line, never answers.
void VardeckCliTest::cutOffTailNeverAnswersTheNext()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(Behaviour, fromFrame2);
    const auto terminal = changingTerminal(behaviour, fromFrame2);
    const CliRun cli =
        runCli({"--port", terminal->devicePath(), "--machine", "17-19", "scan", "--wait", "50"});
    const QStringList lines = untimedLines(cli.out);
    const QStringList cutOff{"17 000017", "1 of 3 machine numbers answered"};
    const QStringList inTime{"17 000017", "18 131313", "2 of 3 machine numbers answered"};
    QVERIFY2(lines == cutOff || lines == inTime, qPrintable(lines.join(u'|')));
    QCOMPARE(cli.exitCode, 0);
}

void VardeckCliTest::lateReplyNeverReachesTheNextProgram_data()
{
    QTest::addColumn<QString>("next"); // the program that opens the port after vardeck-cli
    QTest::addColumn<int>("lateMs");   // how late the terminal answers the first frame
    // The next program keeps another runtime folder, as a cron job or another user does.
    QTest::addColumn<bool>("otherRuntimeFolder");
    // The line records where every user's programs keep them, not in a folder of the test's.
    QTest::addColumn<bool>("sharedRecords");

    QTest::newRow("vardeck-cli, 1.3 s late") << "vardeck-cli" << 1300 << false << false;
    QTest::newRow("vardeck-cli of another user, 1.6 s late")
        << "vardeck-cli" << 1600 << true << false;
    QTest::newRow("vardeck-cli of another user, 2 s late")
        << "vardeck-cli" << 2000 << true << false;
    QTest::newRow("vardeck-cli of another user, 2 s late, shared records")
        << "vardeck-cli" << 2000 << true << true;
    QTest::newRow("the window, 1.3 s late") << "window" << 1300 << false << false;
    QTest::newRow("the window of another user, 2 s late") << "window" << 2000 << true << false;
}

// One program gives up on a frame whose reply comes late; the next, another process, must not
// take that reply for its own frame's, which the terminal never answers.
void VardeckCliTest::lateReplyNeverReachesTheNextProgram()
{
    QFETCH(QString, next);
    QFETCH(int, lateMs);
    QFETCH(bool, otherRuntimeFolder);
    QFETCH(bool, sharedRecords);
    QTemporaryDir firstFolder;
    QTemporaryDir secondFolder;
    // Put back whatever the row changes, however it ends, so that the next row starts clean.
    const auto restorer = [](const char *name) {
        const bool wasSet = qEnvironmentVariableIsSet(name);
        const QByteArray before = qgetenv(name);
        return [name, wasSet, before] {
            if (wasSet)
                qputenv(name, before);
            else
                qunsetenv(name);
        };
    };
    const auto restoreEnvironment = qScopeGuard(
        [runtime = restorer("XDG_RUNTIME_DIR"), records = restorer("VARDECK_LINE_RECORDS")] {
            runtime();
            records();
        });
    if (sharedRecords)
        qunsetenv("VARDECK_LINE_RECORDS");
    if (otherRuntimeFolder)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(firstFolder.path()));
    Behaviour late;
    late.replyDelayMs = lateMs;
    const auto terminal = startedTerminal(late);
    const CliRun first = runCliInChinese({"--port", terminal->devicePath(), "settings"});
    QCOMPARE(untimedLines(first.out), QStringList{"18: 通讯失败！"});

    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    terminal->setBehaviour(silent);
    if (otherRuntimeFolder)
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(secondFolder.path()));
    if (next == QLatin1String("window")) {
        Form1Window window;
        window.form().COM1->setText(terminal->devicePath());
        window.form().xlh->setText(QStringLiteral("654321"));
        window.show();
        QTest::mouseClick(window.form().Command5, Qt::LeftButton);
        QCOMPARE(window.form().HELP1->text(), QStringLiteral("通讯失败！"));
    } else {
        const CliRun second =
            runCliInChinese({"--port", terminal->devicePath(), "serial-write", "654321"});
        QCOMPARE(untimedLines(second.out), QStringList{"18: 通讯失败！"});
        QCOMPARE(second.exitCode, 1);
        // It says why it waits before it sends anything.
        QVERIFY2(second.err.contains(QStringLiteral("线路安静下来")), qPrintable(second.err));
    }
    QTRY_COMPARE(terminal->exchanges().size(), 2);
    QCOMPARE(terminal->exchanges().constLast().reply, QByteArray());
}

void VardeckCliTest::bytesThatCameAreNamed_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("detail");

    Behaviour echoOnly; // a two-wire RS-485 adapter with nobody on the bus
    echoOnly.pace9600 = true;
    echoOnly.echoMs = 0;
    echoOnly.reply = Behaviour::Reply::Silent;
    QTest::newRow("settings, only the echo") << echoOnly << QStringList{"settings"}
                                             << "Only the echo of the frame came back: an RS-485 "
                                                "adapter with no terminal answering?";
    Behaviour lateEchoOnly = echoOnly; // ... handed over 16 ms late by a USB adapter
    lateEchoOnly.echoMs = 16;
    QTest::newRow("serial read, only the late echo")
        << lateEchoOnly << QStringList{"serial-read"}
        << "Only the echo of the frame came back: an RS-485 adapter with no terminal answering?";
    QTest::newRow("logo, only the echo")
        << echoOnly << QStringList{"logo", SampleLogo}
        << "Frame 1: only the echo of the frame came back (an RS-485 adapter with no terminal "
           "answering?); the download stopped unfinished.";
    Behaviour ackAlone; // the acknowledgement alone, before the frame is in: no serial number
    ackAlone.pace9600 = true;
    ackAlone.reply = Behaviour::Reply::Early;
    QTest::newRow("serial read, part of the reply")
        << ackAlone << QStringList{"serial-read"} << "Only part of a reply came within 1 second.";
    Behaviour leftOver; // every reply doubled, frame 5 silent: only frame 4's spare copy
    leftOver.extraReplyBytes = 1;
    leftOver.faultAtFrame = 5;
    leftOver.faultReply = Behaviour::Reply::Silent;
    QTest::newRow("logo, only a spare byte of the frame before")
        << leftOver << QStringList{"logo", SampleLogo}
        << "Frame 5: only bytes left on the line by an earlier frame came; the download stopped "
           "unfinished.";
    Behaviour tooSoon; // frame 2 answered before it can have reached the terminal
    tooSoon.pace9600 = true;
    tooSoon.faultAtFrame = 2;
    tooSoon.faultReply = Behaviour::Reply::Early;
    QTest::newRow("logo, a byte sooner than the line")
        << tooSoon << QStringList{"logo", SampleLogo}
        << "Frame 2: an answer came sooner than the line could carry the frame, and no reply "
           "followed within 1 second; the download stopped unfinished.";
}

// When bytes came that were not the reply, the detail says what came, on standard error and in
// the JSON line's detail, and never that nothing came.
void VardeckCliTest::bytesThatCameAreNamed()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QStringList, command);
    QFETCH(QString, detail);
    const auto terminal = startedTerminal(behaviour);

    const CliRun plain = runCli(QStringList{"--port", terminal->devicePath()} + command);
    QCOMPARE(plain.exitCode, 1);
    QVERIFY2(plain.err.contains(detail), qPrintable(plain.err));
    QVERIFY2(!plain.err.contains(QStringLiteral("no answer")), qPrintable(plain.err));

    const auto again = startedTerminal(behaviour);
    const CliRun json = runCli(QStringList{"--port", again->devicePath(), "--json"} + command);
    const QJsonObject line =
        QJsonDocument::fromJson(json.out.split(u'\n', Qt::SkipEmptyParts).constLast().toUtf8())
            .object();
    QVERIFY2(line.value(QStringLiteral("detail")).toString().contains(detail),
             qPrintable(json.out));
}

// The counterpart of the late-reply test: protection against leftovers must not slow down a port
// whose last exchange ended well.
void VardeckCliTest::cleanRunAddsNoWaitToTheNext()
{
    const auto terminal = startedTerminal({});
    QCOMPARE(runCli({"--port", terminal->devicePath(), "settings"}).exitCode, 0);
    // A run on one terminal prints a single object without a summary, so the whole output can be
    // parsed as one document.
    const CliRun next = runCli({"--port", terminal->devicePath(), "--json", "settings"});
    QCOMPARE(next.exitCode, 0);
    // The time the program reports runs from opening the port; a drain would add 0.5 s.
    const double seconds =
        QJsonDocument::fromJson(next.out.toUtf8()).object().value("seconds").toDouble();
    // The limit lies below the 0.5 s of a drain, with room left for one ordinary exchange.
    QVERIFY2(seconds < 0.3, qPrintable(next.out));
}

void VardeckCliTest::logoFileCheckedBeforeTheFirstFrame_data()
{
    QTest::addColumn<QByteArray>("logo");
    QTest::addColumn<QString>("machines");
    QTest::addColumn<QString>("refusal"); // empty: the logo goes out

    const QByteArray line = "00112233445566778899AABBCCDDEEFF";
    const auto lines = [&line](int count, const QByteArray &end) {
        return (line + end).repeated(count);
    };
    const QString both = QStringLiteral("1,3");
    QTest::newRow("32 lines") << lines(32, "\r\n") << both << QString();
    QTest::newRow("lone CR line ends, 40 lines") << lines(40, "\r") << both << QString();
    QTest::newRow("31 lines") << lines(31, "\r\n") << both << "31 lines";
    QTest::newRow("line 7 one digit short")
        << lines(6, "\n") + line.left(31) + "\n" + lines(25, "\n") << both << "line 7";
    QTest::newRow("line 12 not hexadecimal")
        << lines(11, "\n") + "0G" + line.mid(2) + "\n" + lines(20, "\n") << both << "line 12";
    QTest::newRow("empty line 32") << lines(31, "\n") + "\n" + lines(3, "\n") << both << "line 32";
    QTest::newRow("one terminal, 32 lines") << lines(32, "\n") << "1" << QString();
    QTest::newRow("one terminal, line 21 not hexadecimal")
        << lines(20, "\n") + "XY" + line.mid(2) + "\n" + lines(11, "\n") << "1"
        << "line 21";
}

// The window reads the logo while it sends, as it always did; vardeck-cli checks the whole file
// first, for one terminal as for a list, so that a file that would stop half-way writes none.
void VardeckCliTest::logoFileCheckedBeforeTheFirstFrame()
{
    QFETCH(QByteArray, logo);
    QFETCH(QString, machines);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    const QString path = folder.filePath("logo.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(logo) == logo.size());
    file.close();
    const auto terminal = startedTerminal(busOfThreeWithOneSilent());

    const CliRun cli =
        runCli({"--port", terminal->devicePath(), "--machine", machines, "logo", path});
    if (refusal.isEmpty()) {
        QCOMPARE(cli.exitCode, 0);
        QTRY_COMPARE(terminal->exchanges().size(), 32 * int(machines.split(u',').size()));
    } else {
        QCOMPARE(cli.exitCode, 1);
        QVERIFY2(cli.err.contains(refusal), qPrintable(cli.err));
        QCOMPARE(terminal->receivedBytes(), QByteArray());
    }
}

void VardeckCliTest::jsonLines()
{
    const auto terminal = startedTerminal(busOfThreeWithOneSilent());
    const CliRun cli =
        runCli({"--port", terminal->devicePath(), "--machine", "1-3", "--json", "serial-read"});
    QCOMPARE(cli.exitCode, 1);
    const QStringList lines = cli.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QList<QJsonObject> objects;
    for (const QString &line : lines)
        objects << QJsonDocument::fromJson(line.toUtf8()).object();
    QCOMPARE(objects[0].value("machine").toInt(), 1);
    QCOMPARE(objects[0].value("answered").toBool(), true);
    QCOMPARE(objects[0].value("serial").toString(), "000001");
    QCOMPARE(objects[1].value("machine").toInt(), 2);
    QCOMPARE(objects[1].value("answered").toBool(), false);
    QCOMPARE(objects[1].value("message").toString(), "Communication failed!");
    QVERIFY(objects[1].value("seconds").toDouble() > 1.0);
    // A terminal's answered is a boolean, the summary's an array of machine numbers.
    QCOMPARE(objects[3].value("answered").toVariant().toList(), (QVariantList{1, 3}));
    QCOMPARE(objects[3].value("notAnswered").toVariant().toList(), QVariantList{2});
}

void VardeckCliTest::scanJsonNamesTheNumbers()
{
    const auto terminal = startedTerminal(busOfThreeWithOneSilent());
    const CliRun cli = runCli(
        {"--port", terminal->devicePath(), "--machine", "0-4", "--json", "scan", "--wait", "50"});
    QCOMPARE(cli.exitCode, 0);
    const QStringList lines = cli.out.split(u'\n', Qt::SkipEmptyParts);
    // A scan prints objects only for the numbers that answered, here 1 and 3, and then the
    // summary. The silent numbers appear in the summary alone.
    QCOMPARE(lines.size(), 3);
    const QJsonObject summary = QJsonDocument::fromJson(lines.last().toUtf8()).object();
    QCOMPARE(summary.value("answered").toVariant().toList(), (QVariantList{1, 3}));
    QCOMPARE(summary.value("notAnswered").toVariant().toList(), (QVariantList{0, 2, 4}));
    QCOMPARE(summary.value("notTried").toVariant().toList(), QVariantList());
}

// Uses the run over a serial device as the reference for the same command over TCP: exit code,
// text and bytes must be equal.
void VardeckCliTest::networkPortAsTheWindowReadsIt()
{
    const QStringList command{"--machine", "1-3", "serial-read"};
    const auto serialTerminal = startedTerminal(busOfThreeWithOneSilent());
    const CliRun overSerial = runCli(QStringList{"--port", serialTerminal->devicePath()} + command);

    TerminalSimulator networkTerminal(busOfThreeWithOneSilent());
    QString error;
    // Port 0 lets the system choose a free port, so parallel test runs do not collide; the address
    // is built from listeningPort() afterwards.
    QVERIFY2(networkTerminal.listen(0, &error), qPrintable(error));
    const QString address =
        QStringLiteral("tcp://127.0.0.1:%1").arg(networkTerminal.listeningPort());
    const CliRun overNetwork = runCli(QStringList{"--port", address} + command);

    QCOMPARE(overNetwork.exitCode, overSerial.exitCode);
    QCOMPARE(untimedLines(overNetwork.out), untimedLines(overSerial.out));
    QCOMPARE(networkTerminal.receivedBytes(), serialTerminal->receivedBytes());
}

void VardeckCliTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    const QStringList port{"--port", "/dev/null"};
    QTest::newRow("no command") << port << "no command";
    QTest::newRow("unknown command") << port + QStringList{"reboot"} << "reboot";
    QTest::newRow("no port") << QStringList{"settings"} << "--port";
    QTest::newRow("port zero") << QStringList{"--port", "0", "settings"} << "--port";
    QTest::newRow("network port without its number")
        << QStringList{"--port", "rfc2217://server.example", "settings"} << "Port number missing";
    QTest::newRow("renumber refuses a list")
        << port + QStringList{"--machine", "1-3", "renumber", "5"} << "no --machine list";
    QTest::newRow("renumber to a list") << port + QStringList{"renumber", "5,6"} << "5,6";
    QTest::newRow("machine above a byte")
        << port + QStringList{"--machine", "300", "settings"} << "--machine";
    QTest::newRow("delay above a byte")
        << port + QStringList{"settings", "--punch-delay", "256"} << "--punch-delay";
    // The window reads its boxes leniently; a script's value must be exact or is refused.
    const QString sixHex = "exactly 6 hexadecimal digits";
    QTest::newRow("serial text longer than the box")
        << port + QStringList{"serial-write", "1234567"} << sixHex;
    QTest::newRow("serial text with letters beyond F")
        << port + QStringList{"serial-write", "XYZ12"} << sixHex;
    QTest::newRow("serial text short and odd")
        << port + QStringList{"serial-write", "1G2"} << sixHex;
    QTest::newRow("serial text of five digits")
        << port + QStringList{"serial-write", "12345"} << sixHex;
    QTest::newRow("serial text with a blank")
        << port + QStringList{"serial-write", "12 456"} << sixHex;
    const QString machineForm = "--machine is a machine number from 0 to 255 or a list";
    QTest::newRow("machine number with blanks")
        << port + QStringList{"--machine", " 18 ", "settings"} << machineForm;
    QTest::newRow("machine number not a number")
        << port + QStringList{"--machine", "abc", "settings"} << machineForm;
    QTest::newRow("machine number empty")
        << port + QStringList{"--machine", "", "settings"} << machineForm;
    QTest::newRow("machine number with an exponent")
        << port + QStringList{"--machine", "1e1", "settings"} << machineForm;
    QTest::newRow("machine number negative")
        << port + QStringList{"--machine", "-1", "settings"} << machineForm;
    QTest::newRow("machine list ending in a comma")
        << port + QStringList{"--machine", "1-3,", "serial-read"} << machineForm;
    QTest::newRow("machine number far above a byte")
        << port + QStringList{"--machine", "99999999999", "settings"} << "0 to 255";
    QTest::newRow("machine given twice")
        << port + QStringList{"--machine", "1", "--machine", "2", "settings"}
        << "--machine is given 2 times (\"1\", \"2\")";
    QTest::newRow("port given twice")
        << port + QStringList{"--port", "/dev/zero", "settings"} << "--port is given 2 times";
    QTest::newRow("port number far beyond any port")
        << QStringList{"--port", "99999999999999", "settings"} << "from 1 to 256";
    QTest::newRow("port number beyond the last")
        << QStringList{"--port", "257", "settings"} << "from 1 to 256";
    QTest::newRow("port with blanks around")
        << QStringList{"--port", " ttyUSB0", "settings"} << "no blanks";
    QTest::newRow("renumber to a negative number")
        << port + QStringList{"renumber", "-1"} << "\"-1\" is a negative number";
    QTest::newRow("renumber to a fraction")
        << port + QStringList{"renumber", "1.5"} << "renumber NEW: one whole number";
    QTest::newRow("renumber with a blank")
        << port + QStringList{"renumber", "5 "} << "renumber NEW: one whole number";
    QTest::newRow("delay with a sign")
        << port + QStringList{"settings", "--punch-delay", "+5"} << "--punch-delay";
    QTest::newRow("delay given twice")
        << port + QStringList{"settings", "--unlock-delay", "5", "--door", "--unlock-delay", "6"}
        << "--unlock-delay is given 2 times";
    QTest::newRow("wait with an exponent")
        << port + QStringList{"scan", "--wait", "1e3"} << "--wait";
    QTest::newRow("settings option on another command")
        << port + QStringList{"serial-read", "--door"} << "--door";
    QTest::newRow("wait on another command")
        << port + QStringList{"settings", "--wait", "10"} << "--wait";
    QTest::newRow("wait longer than the windows'")
        << port + QStringList{"scan", "--wait", "1001"} << "--wait";
    QTest::newRow("logo without file") << port + QStringList{"logo"} << "logo";
    QTest::newRow("a flag given twice")
        << port + QStringList{"settings", "--door", "--door"}
        << "--door is given 2 times; each option is taken at most once";
    QTest::newRow("json given twice")
        << port + QStringList{"--json", "--json", "serial-read"}
        << "--json is given 2 times; each option is taken at most once";
    QTest::newRow("serial number written as a negative number")
        << port + QStringList{"serial-write", "-12345"}
        << "\"-12345\" is a negative number: serial-write HEX6 is a serial number of exactly 6 "
           "hexadecimal digits";
    QTest::newRow("require-log on log")
        << QStringList{"log", "--require-log"} << "--require-log belongs to";
    QTest::newRow("roster choice without a roster")
        << port + QStringList{"--only", "Building A", "settings"} << "--only chooses rows";
}

void VardeckCliTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const CliRun cli = runCli(arguments);
    // Output must stay empty as well, so that a script reading it does not take an error text for
    // a result.
    QCOMPARE(cli.exitCode, 2);
    QCOMPARE(cli.out, QString());
    QVERIFY2(cli.err.contains(error), qPrintable(cli.err));
}

void VardeckCliTest::messagesNameTheCommandLine_data()
{
    QTest::addColumn<QString>("port"); // empty: a simulated terminal that never answers
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("advice");

    QTest::newRow("no answer") << QString() << QStringList{"serial-read"} << "--machine";
    QTest::newRow("no answer to renumbering")
        << QString() << QStringList{"renumber", "5"} << "--port，以及终端是否通电";
    QTest::newRow("port not found")
        << "/dev/ttyNoSuchPort" << QStringList{"serial-read"} << "/dev/ttyNoSuchPort";
    // An empty but not null text: isNull() is false for it, so it is passed on as the port,
    // whereas the QString() of other rows selects the simulator.
    QTest::newRow("empty port") << "" << QStringList{"serial-read"} << "不能为空";
    QTest::newRow("logo file missing")
        << QString() << QStringList{"logo", "/nonexistent/bmp.txt"} << "请检查LOGO文件的路径";
    QTest::newRow("logo file is a folder") << QString() << QStringList{"logo", "/"} << "另给";
    QTest::newRow("logo file not named") << QString() << QStringList{"logo", ""} << "logo 命令";
}

void VardeckCliTest::messagesNameTheCommandLine()
{
    QFETCH(QString, port);
    QFETCH(QStringList, command);
    QFETCH(QString, advice);
    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    const auto terminal = startedTerminal(silent);

    // The advice expected in the rows is Chinese, and so are the window's words that must not
    // appear.
    const CliRun cli = runCliInChinese(
        QStringList{"--port", port.isNull() ? terminal->devicePath() : port} + command);
    // The advice may come with the result or as an error, so both streams are searched together.
    const QString shown = cli.out + cli.err;
    QVERIFY2(cli.exitCode > 0, qPrintable(shown));
    QVERIFY2(shown.contains(advice), qPrintable(shown));
    // The window's controls are no advice on a command line.
    for (const char *windowWord : {"框", "打开文件", "“机号”"})
        QVERIFY2(!shown.contains(QString::fromUtf8(windowWord)), qPrintable(shown));
}

void VardeckCliTest::portFailureEndsTheRun_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("summary");

    const QString untried = QStringLiteral("0 answered, 0 not answered; 3 not tried: 1,2,3");
    QTest::newRow("settings") << QStringList{"settings"} << untried;
    QTest::newRow("serial read") << QStringList{"serial-read"} << untried;
    QTest::newRow("serial write") << QStringList{"serial-write", "000001"} << untried;
    QTest::newRow("logo") << QStringList{"logo", SampleLogo} << untried;
    QTest::newRow("scan") << QStringList{"scan", "--wait", "50"}
                          << "0 of 3 machine numbers answered; 3 not tried: 1,2,3";
}

void VardeckCliTest::portFailureEndsTheRun()
{
    QFETCH(QStringList, command);
    QFETCH(QString, summary);
    const CliRun cli =
        runCli(QStringList{"--port", "/dev/ttyNoSuchPort", "--machine", "1-3"} + command);
    QCOMPARE(cli.exitCode, 1);
    // No frame reached any terminal: all three are not tried, none is "not answered".
    QCOMPARE(untimedLines(cli.out), QStringList{summary});
    QVERIFY2(cli.err.contains("/dev/ttyNoSuchPort"), qPrintable(cli.err));
    QVERIFY2(cli.err.contains("the port did not open; its 3 machine number(s) were not tried"),
             qPrintable(cli.err));

    const CliRun json =
        runCli(QStringList{"--port", "/dev/ttyNoSuchPort", "--machine", "1-3", "--json"} + command);
    const QStringList objects = json.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(objects.size(), 1);
    const QJsonObject jsonSummary = QJsonDocument::fromJson(objects.last().toUtf8()).object();
    QCOMPARE(jsonSummary.value("notAnswered").toVariant().toList(), QVariantList());
    QCOMPARE(jsonSummary.value("notTried").toVariant().toList(), (QVariantList{1, 2, 3}));
}

// Form1Window is a widget, so this test needs the full QApplication that QTEST_MAIN sets up,
// unlike a test that only starts the program.
QTEST_MAIN(VardeckCliTest)
#include "tst_vardeckcli.moc"
