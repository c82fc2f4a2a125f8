/*
 * Checks the operation log from both sides: what the window and vardeck-cli write to it, and what
 * `vardeck-cli log` reads back. The writing tests drive a simulated terminal, through clicks in a
 * Form1Window in this process, through the command-line program in a child process, or both, and
 * then parse the log with `recordsIn`. The reading tests write log lines themselves, mostly from
 * `fixtureLog`, and compare the program's output, messages and exit status. The environment
 * variable VARDECK_LOG ties the two sides together: `init` points it at a fresh folder before each
 * row, and child processes inherit it.
 */
#include "cliprocess.h"
#include "form1window.h"
#include "terminalsimulator.h"
#include "vardeckclitest.h"

#include <logofile.h>
#include <operationlog.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/stat.h>

using termsim::Behaviour;
using termsim::TerminalSimulator;
using vardeck::Operation;
using vardeck::OperationRecord;

namespace {

// Parses the log line by line with the library's own parser, in the order written, so an index
// into the result is the order of the operations. A file that cannot be opened gives an empty
// list, which the callers' checks on the size then catch. A line that does not parse ends the
// whole test program through qFatal, so this is only for logs in which each line must be a record.
QList<OperationRecord> recordsIn(const QString &path)
{
    QList<OperationRecord> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    while (!file.atEnd()) {
        const std::optional<OperationRecord> record = vardeck::parseOperationLine(file.readLine());
        if (!record)
            qFatal("a line of %s is no record", qPrintable(path));
        records << *record;
    }
    return records;
}

// The hash in lower-case hex, as a logo's record carries it after "sha256:". The file is read
// through the hash to its end. On a failure the result is empty, and the comparison with the
// record then fails instead of passing by chance.
QString sha256Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// A log with terminals on two ports, written as the programs write it.
QByteArray fixtureLog()
{
    const QString lines[] = {
        // Terminal 1 on ttyUSB0: settings twice, the second one counts.
        R"({"time":"2026-03-01T08:00:00.000+01:00","program":"Vardeck","port":"/dev/ttyUSB0","machine":1,"operation":"settings","sent":"05 20 00 00 00","outcome":"设置成功！","answered":true,"ms":40})",
        R"({"time":"2026-03-02T09:30:00.250+01:00","program":"vardeck-cli","port":"/dev/ttyUSB0","machine":1,"operation":"settings","sent":"05 20 03 1E 01","outcome":"设置成功！","answered":true,"ms":41})",
        R"({"time":"2026-03-02T09:31:00.000+01:00","program":"vardeck-cli","port":"/dev/ttyUSB0","machine":1,"operation":"serial-read","sent":"02 1F","outcome":"通讯成功！","answered":true,"serial":"12AB05","ms":42})",
        "not a record",
        // Terminal 2: bell with the boot picture, unanswered; its serial number from a write.
        R"({"time":"2026-03-02T10:00:00.000+01:00","program":"vardeck-cli","port":"/dev/ttyUSB0","machine":2,"operation":"serial-write","sent":"05 0F 0A 0B 0C","outcome":"设置成功！","answered":true,"ms":43})",
        R"({"time":"2026-03-02T10:01:00.000+01:00","program":"vardeck-cli","port":"/dev/ttyUSB0","machine":2,"operation":"settings","sent":"05 20 02 07 00","outcome":"通讯失败！","answered":false,"ms":1002})",
        // Terminal 1 on a device server: door access alone; a logo; a serial read that failed.
        R"({"time":"2026-03-03T07:00:00.000+01:00","program":"vardeck-cli","port":"tcp://10.0.0.5:4001","machine":1,"operation":"settings","sent":"05 20 01 FF 00","outcome":"设置成功！","answered":true,"ms":44})",
        R"({"time":"2026-03-03T07:01:00.000+01:00","program":"vardeck-cli","port":"tcp://10.0.0.5:4001","machine":1,"operation":"logo","sent":"sha256:00ff","frames":32,"outcome":"下载完成！","answered":true,"ms":800})",
        R"({"time":"2026-03-03T07:02:00.000+01:00","program":"vardeck-cli","port":"tcp://10.0.0.5:4001","machine":1,"operation":"serial-read","sent":"02 1F","outcome":"通讯失败！","answered":false,"ms":1001})",
        // Terminal 7: a frame that is no settings frame of this program.
        R"({"time":"2026-03-03T08:00:00.000+01:00","program":"other","port":"tcp://10.0.0.5:4001","machine":7,"operation":"settings","sent":"05 20 04 00 00","outcome":"设置成功！","answered":true,"ms":45})",
    };
    QByteArray log;
    // Each line gets its line feed, the last one too, so the log ends as a complete one does. The
    // outcomes are Chinese, hence UTF-8.
    for (const QString &line : lines)
        log += line.toUtf8() + '\n';
    return log;
}

QStringList outputLines(const QString &out)
{
    // Empty parts are dropped, so the line feed at the end of the output adds no entry and no
    // output at all gives an empty list. An empty line in the middle of the output would go
    // unnoticed as well.
    return out.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// Each `_data` function fills the rows for the test named like it. Qt Test runs it before `init`,
// so rows cannot use `folder` or `logPath`: where a row needs a path it holds %1, which the test
// replaces.
class LogCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bothProgramsLogTheSameExchange_data();
    void bothProgramsLogTheSameExchange();
    void scanLogsEveryNumberAsked();
    void unwritableLogStopsNothing_data();
    void unwritableLogStopsNothing();
    void tornLineIsNamedAndReadOn();
    void oneDeviceUnderEverySpelling();
    void interruptedRunLogsWhatWentOut_data();
    void interruptedRunLogsWhatWentOut();
    void windowClosedDuringAnOperationLogsIt();
    void sinceInTheDaylightSavingGap_data();
    void sinceInTheDaylightSavingGap();
    void logCommand_data();
    void logCommand();
    void lastAsJson();
    void logUsageErrors_data();
    void logUsageErrors();
    void logFileMessagesInTheUserLanguage_data();
    void logFileMessagesInTheUserLanguage();
    void manualsNameWhatTheProgramHas_data();
    void manualsNameWhatTheProgramHas();

private:
    // Held by pointer so that each row gets a new folder; deleting the QTemporaryDir removes the
    // folder with all that the row left in it.
    std::unique_ptr<QTemporaryDir> folder;
    // Where the log of the current row is expected; the file does not exist until an operation or
    // the test itself writes it.
    QString logPath;
};

// Runs before each row, not once per test function, so a row starts without a log and record
// counts begin at zero. The variable is set in this process: the window finds it here, and
// runProgram hands a copy of the environment to the child.
void LogCommandTest::init()
{
    folder = std::make_unique<QTemporaryDir>();
    logPath = folder->filePath(QStringLiteral("operations.jsonl"));
    qputenv("VARDECK_LOG", logPath.toLocal8Bit());
}

// Qt Test calls this after a failed row too, so a test that points VARDECK_LOG elsewhere or stops
// half-way need not put anything back.
void LogCommandTest::cleanup()
{
    qunsetenv("VARDECK_LOG");
    folder.reset();
}

// Each row describes one operation twice, as clicks and typed text for the window and as arguments
// for vardeck-cli, with the record both must leave. `machine` is the number in the record, 18
// where the row sets no other.
void LogCommandTest::bothProgramsLogTheSameExchange_data()
{
    QTest::addColumn<QStringList>("clicks");  // object names clicked in turn, the last runs
    QTest::addColumn<QStringList>("typed");   // NAME=text for the window's boxes
    QTest::addColumn<QStringList>("command"); // the same for vardeck-cli
    QTest::addColumn<bool>("silent");
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("machine");
    QTest::addColumn<QString>("said"); // by vardeck-cli, which speaks English here

    // Three clicks change the form's choices before Command1 sends it, matching --door, --picture
    // and --traditional; the typed delay matches --unlock-delay. Both ways must come to the same
    // frame.
    QTest::newRow("settings, every field")
        << QStringList{"mkmode", "oem_log", "fontf", "Command1"} << QStringList{"D_Timer=30"}
        << QStringList{"settings", "--door", "--picture", "--traditional", "--unlock-delay", "30"}
        << false << int(Operation::Settings) << 18 << "Set successfully!";
    QTest::newRow("settings, silent terminal")
        << QStringList{"Command1"} << QStringList() << QStringList{"settings"} << true
        << int(Operation::Settings) << 18 << "Communication failed!";
    // Two numbers are in play: 40 is the new number that the user gives, 99 the address the frame
    // goes out under. The record is expected to hold 99, while the command line's output starts
    // with 40.
    QTest::newRow("renumber, under the renumbering address")
        << QStringList{"Cmd2"} << QStringList{"ADDRESS=40"} << QStringList{"renumber", "40"}
        << false << int(Operation::Renumber) << 99 << "Set successfully!";
    QTest::newRow("serial read") << QStringList{"Command4"} << QStringList()
                                 << QStringList{"serial-read"} << false
                                 << int(Operation::SerialRead) << 18 << "Communication succeeded!";
    QTest::newRow("serial write") << QStringList{"Command5"} << QStringList{"xlh=a1B2c3"}
                                  << QStringList{"serial-write", "a1B2c3"} << false
                                  << int(Operation::SerialWrite) << 18 << "Set successfully!";
    // OpenFile only chooses the picture and DOWNLOG sends it, so the order of the two clicks
    // matters.
    QTest::newRow("logo") << QStringList{"OpenFile", "DOWNLOG"} << QStringList()
                          << QStringList{"logo", SampleLogo} << false << int(Operation::Logo) << 18
                          << "Download complete!";
    QTest::newRow("logo, silent terminal")
        << QStringList{"OpenFile", "DOWNLOG"} << QStringList() << QStringList{"logo", SampleLogo}
        << true << int(Operation::Logo) << 18 << "Communication failed!";
}

// Does the operation in the window first and with vardeck-cli second, into the same log, then
// compares the two records with each other and with what the terminal received. Both records must
// agree in all but time, duration, program and port.
void LogCommandTest::bothProgramsLogTheSameExchange()
{
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, command);
    QFETCH(bool, silent);
    QFETCH(int, operation);
    QFETCH(int, machine);
    QFETCH(QString, said);
    Behaviour behaviour;
    behaviour.serialNumber = QByteArray::fromHex("12AB05");
    if (silent)
        behaviour.reply = Behaviour::Reply::Silent;
    const QDateTime before = QDateTime::currentDateTime();

    // Each program gets a simulator of its own, so the received bytes do not mix and the two
    // records can be told apart by their ports.
    const auto windowTerminal = startedTerminal(behaviour);
    Form1Window window;
    // Stands in for the file dialog, which would wait for a user. It must be set before the click
    // on OpenFile.
    window.setLogoFileChooser([](QWidget *, const QString &) { return SampleLogo; });
    window.form().COM1->setText(windowTerminal->devicePath());
    window.show();
    // The boxes are filled before any click, since the last click already sends what they hold.
    // The text after "=" goes in as it is, so "xlh=a1B2c3" puts a1B2c3 into the box xlh.
    for (const QString &box : typed) {
        const QStringList nameAndText = box.split(u'=');
        window.findChild<QLineEdit *>(nameAndText[0])->setText(nameAndText[1]);
    }
    // The checks rely on a click returning only when its operation is over: the window's record is
    // then in the log before vardeck-cli starts, which makes it records[0].
    for (const QString &name : clicks)
        QTest::mouseClick(window.findChild<QAbstractButton *>(name), Qt::LeftButton);
    const auto cliTerminal = startedTerminal(behaviour);
    const CliRun cli = runProgram(Cli, QStringList{"--port", cliTerminal->devicePath()} + command);
    // An unanswered terminal is a failed run, status 1; the record must be written all the same.
    QCOMPARE(cli.exitCode, silent ? 1 : 0);

    const QList<OperationRecord> records = recordsIn(logPath);
    QCOMPARE(records.size(), 2);
    const OperationRecord &fromWindow = records[0];
    const OperationRecord &fromCli = records[1];
    // The window logs the name of the application it runs in, which here is this test program and
    // not the name the window's own program would give.
    QCOMPARE(fromWindow.program, QCoreApplication::applicationName());
    QCOMPARE(fromCli.program, QStringLiteral("vardeck-cli"));
    QCOMPARE(fromWindow.port, windowTerminal->devicePath());
    QCOMPARE(fromCli.port, cliTerminal->devicePath());
    QCOMPARE(fromWindow.outcome, window.form().HELP1->text());
    // Output lines start with the number the user addressed. In the renumbering row the record
    // says 99 and the line must start with "40: Set successfully!"; in the others both are 18, as
    // in "18: Set successfully!".
    QVERIFY2(
        cli.out.startsWith(QString::number(fromCli.machine == 99 ? 40 : machine) + ": " + said),
        qPrintable(cli.out));
    // The record from vardeck-cli is held against the bytes that the window's terminal received,
    // not its own terminal's, so passing also shows that both programs send the same frame.
    for (const OperationRecord &record : records) {
        QCOMPARE(int(record.operation), operation);
        QCOMPARE(record.machine, machine);
        QCOMPARE(record.answered, !silent);
        // One millisecond of slack is left below `before`; the upper bound is taken anew for each
        // record.
        QVERIFY(record.time >= before.addMSecs(-1) && record.time <= QDateTime::currentDateTime());
        // Without an answer the program has to wait for its reply timeout, so a silent exchange
        // under a second would mean that it gave up early or measured the wrong span.
        QVERIFY(record.ms >= (silent ? 1000 : 0) && record.ms < 30'000);
        // A logo goes out as many frames, so its record holds the hash of the picture file in
        // place of the bytes, and the count of frames acknowledged: 32 for a complete one, 0 when
        // the terminal stays silent.
        if (operation == int(Operation::Logo)) {
            QCOMPARE(record.sent, "sha256:" + sha256Of(SampleLogo));
            QCOMPARE(record.framesAcknowledged, silent ? 0 : 32);
        } else {
            // The frame as the terminal received it, after its address byte.
            QCOMPARE(QByteArray::fromHex(record.sent.toLatin1()),
                     windowTerminal->receivedBytes().mid(1));
            // -1 marks an operation that has no frame count, which keeps it apart from a logo
            // whose first frame got no answer, logged as 0.
            QCOMPARE(record.framesAcknowledged, -1);
        }
        // Only a serial read fills this field. A serial write leaves it empty although its frame
        // carries a number, as the fixture's serial-write line does.
        QCOMPARE(record.serial,
                 operation == int(Operation::SerialRead) ? QStringLiteral("12AB05") : QString());
    }
    QCOMPARE(fromCli.sent, fromWindow.sent);
    // The log keeps the window's words whatever language the program spoke, so that logs from
    // different machines compare.
    QCOMPARE(fromCli.outcome, fromWindow.outcome);
}

// A scan must leave a record for each number it asked, the silent ones included, so that the log
// shows what was looked for and not just what was found.
void LogCommandTest::scanLogsEveryNumberAsked()
{
    // One terminal alone on the line, at number 1. Of the numbers 0, 1 and 2 that the scan asks,
    // two therefore stay unanswered, and the run still counts as a success.
    Behaviour bus;
    bus.machineNumber = 1;
    bus.serialNumber = QByteArray::fromHex("000001");
    const auto terminal = startedTerminal(bus);
    const CliRun cli = runProgram(
        Cli, {"--port", terminal->devicePath(), "--machine", "0-2", "scan", "--wait", "50"});
    QCOMPARE(cli.exitCode, 0);
    const QList<OperationRecord> records = recordsIn(logPath);
    QCOMPARE(records.size(), 3);
    // The index serves as the machine number because the scan asks in ascending order. The frame
    // is the one a serial read sends, "02 1F"; only the operation in the record tells them apart.
    for (int machine = 0; machine < 3; ++machine) {
        QCOMPARE(records[machine].operation, Operation::Scan);
        QCOMPARE(records[machine].machine, machine);
        QCOMPARE(records[machine].sent, QStringLiteral("02 1F"));
        QCOMPARE(records[machine].answered, machine == 1);
        QCOMPARE(records[machine].serial, machine == 1 ? QStringLiteral("000001") : QString());
    }
}

void LogCommandTest::unwritableLogStopsNothing_data()
{
    // The first three kinds exist but are not regular files; the last is a symbolic link, refused
    // even though nothing stands at its target.
    QTest::addColumn<QString>("made");  // what stands at the log's name
    QTest::addColumn<QString>("named"); // in the warning, after the path

    QTest::newRow("a folder") << "folder"
                              << "it is a folder, not a regular file";
    QTest::newRow("a named pipe") << "fifo"
                                  << "it is a named pipe, not a regular file";
    QTest::newRow("a device") << "device"
                              << "it is a device, not a regular file";
    // The target lies in the row's temporary folder, which does not exist yet when the rows are
    // made, so %1 holds its place until the test runs.
    QTest::newRow("a link") << "link"
                            << "the real file is \"%1\"";
}

// A log that cannot be written never hangs a run or stops it, is said at every run and at every
// operation of the window, and stops a run that requires it before anything is sent.
void LogCommandTest::unwritableLogStopsNothing()
{
    QFETCH(QString, made);
    QFETCH(QString, named);
    // Never created by the test: the link dangles, and if a program followed it, this file would
    // appear and give that away.
    const QString target = folder->filePath(QStringLiteral("real.jsonl"));
    // The pipe and the link are made at the usual log name. For the folder and the device an
    // existing path is taken instead, so `path` is what the warnings must name.
    QString path = logPath;
    if (made == QStringLiteral("folder"))
        path = folder->path();
    else if (made == QStringLiteral("device"))
        path = QStringLiteral("/dev/null");
    else if (made == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(logPath).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(target, logPath));
    // Replaces the value `init` set, for the child processes and the window alike.
    qputenv("VARDECK_LOG", path.toLocal8Bit());
    named.replace(QStringLiteral("%1"), target);
    Behaviour bus;
    bus.machineNumber = 1;
    // Machines 2 and 3 answer on the same line, so "--machine 1-3" meets no silent terminal and an
    // exit status other than 0 could only come from the log.
    bus.otherTerminals = {{2, {}}, {3, {}}};

    const auto cliTerminal = startedTerminal(bus);
    const QStringList settings{"--port", cliTerminal->devicePath(), "--machine", "1-3", "settings"};
    // The second run shows that the warning is not given once and then forgotten. Within one run
    // three records fail to be written, yet the path may appear just once in the messages.
    for (int run = 0; run < 2; ++run) {
        // Within the time limit: a pipe without a reader must not hold the program.
        const CliRun cli = runProgram(Cli, settings, QString(), 30'000);
        QCOMPARE(cli.exitCode, 0);
        QCOMPARE(outputLines(cli.out).size(), 4); // three terminals and the summary
        QCOMPARE(cli.err.count(path), 1);         // said at every run, once however many records
        QVERIFY2(cli.err.contains(named), qPrintable(cli.err));
    }
    // Two runs of three machines each make six exchanges: the settings did reach the terminals
    // although no record could be kept.
    QVERIFY(cliTerminal->waitForExchanges(6, 2000));
    QVERIFY(!QFileInfo::exists(target)); // nothing went through the link

    // A site that audits sends nothing without its record.
    cliTerminal->clearHistory();
    const CliRun required =
        runProgram(Cli, QStringList{"--require-log"} + settings, QString(), 30'000);
    // Status 1 with nothing on standard output: no terminal line and no summary, since no
    // operation took place. The history was cleared first, so the six earlier exchanges cannot be
    // mistaken for new ones.
    QCOMPARE(required.exitCode, 1);
    QCOMPARE(required.out, QString());
    QVERIFY2(required.err.contains("nothing was sent") && required.err.contains(named),
             qPrintable(required.err));
    // The wait is expected to fail: 300 ms are allowed for a frame that must not come, so that one
    // sent late is noticed too.
    QVERIFY(!cliTerminal->waitForExchanges(1, 300));

    // Reading it does not hang either, and says why.
    const CliRun read = runProgram(Cli, {"log", "--last"}, QString(), 30'000);
    // A log that cannot be read is a failure, unlike a log that does not exist yet, for which
    // `lastAsJson` expects status 0.
    QCOMPARE(read.exitCode, 1);
    QVERIFY2(read.err.contains(path) && read.err.contains(named), qPrintable(read.err));

    // A second simulator, so that its exchanges count the window's clicks alone. The address has
    // to be set to 1, because this line has terminals 1 to 3 and none at 18, the number the other
    // tests find in the window's records.
    const auto windowTerminal = startedTerminal(bus);
    Form1Window window;
    window.form().COM1->setText(windowTerminal->devicePath());
    window.form().ADDRESS->setText(QStringLiteral("1"));
    window.show();
    // Said at every operation until the log works again, in the outcome's full message.
    for (int click = 0; click < 2; ++click) {
        // The outcome itself must stay the plain success text, as the terminal did answer; the
        // trouble with the log belongs in the status text and the tooltip beside it.
        QTest::mouseClick(window.form().Command1, Qt::LeftButton);
        QCOMPARE(window.form().HELP1->text(), QStringLiteral("设置成功！"));
        QVERIFY2(window.statusText().contains(path), qPrintable(window.statusText()));
        QVERIFY2(window.form().HELP1->toolTip().contains(path),
                 qPrintable(window.form().HELP1->toolTip()));
    }
    // The variable changes while the window is open, so the next click passes only if the window
    // looks up the log's path at each operation and drops the old warning once a record is
    // written.
    qputenv("VARDECK_LOG", folder->filePath(QStringLiteral("good.jsonl")).toLocal8Bit());
    QTest::mouseClick(window.form().Command1, Qt::LeftButton);
    QVERIFY(!window.form().HELP1->toolTip().contains(path));
    // Two clicks with the unusable log and one with the good one: no operation was skipped or sent
    // twice.
    QCOMPARE(windowTerminal->exchanges().size(), 3);
}

// Writes half a record without a line feed and appends a whole one with the library. The append
// has to start a new line first; otherwise both would run together into one unreadable line and
// the good record would be lost with the torn one.
void LogCommandTest::tornLineIsNamedAndReadOn()
{
    // Cut short on a full disk, then the next record on a line of its own.
    const QByteArray torn =
        R"({"time":"2026-03-02T09:31:00.000+01:00","program":"vardeck-cli","port":"/dev/ttyUSB0","machine":1,"operation":"settings","sent":"05 2)";
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(torn);
    log.close();
    vardeck::OperationRecord read;
    // The zone is a fixed offset of 3600 seconds, so the time is written with +01:00 whatever zone
    // the test machine is in, and the expected output can be a constant.
    read.time = QDateTime(QDate(2026, 3, 2), QTime(9, 32), QTimeZone(3600));
    read.program = QStringLiteral("vardeck-cli");
    // `port` is the spelling the user gave and `device` what it stands for; for a plain device
    // path they are the same.
    read.port = read.device = QStringLiteral("/dev/ttyUSB0");
    read.machine = 1;
    read.operation = Operation::SerialRead;
    read.sent = QStringLiteral("02 1F");
    read.outcome = QStringLiteral("通讯成功！");
    read.answered = true;
    read.serial = QStringLiteral("12AB05");
    // A result that tests false means the line was written; the torn text before it is no reason
    // to refuse.
    QVERIFY(!vardeck::appendLogLine(logPath, vardeck::operationLine(read)));

    const CliRun cli = runProgram(Cli, {"log", "--last"});
    // A damaged line is reported on standard error and does not fail the command, as the rest of
    // the log is still usable.
    QCOMPARE(cli.exitCode, 0);
    // The torn line was a settings record, but nothing of it may be used: the terminal counts as
    // one to which no settings were sent, and only the serial number from the second line is
    // known.
    QCOMPARE(outputLines(cli.out), QStringList{"/dev/ttyUSB0 1: no settings sent; serial 12AB05 "
                                               "(2026-03-02T09:32:00.000+01:00)"});
    QVERIFY2(cli.err.contains(logPath + " line 1 is a record cut short"), qPrintable(cli.err));
}

// One terminal reached as a link and as its target, and a server reached by name and address,
// with raw TCP and with telnet: one device each, one latest state each.
void LogCommandTest::oneDeviceUnderEverySpelling()
{
    // Starts with real runs, so that the programs themselves work out the device behind a link,
    // and goes on with hand-written lines for a server that need not exist.
    const auto terminal = startedTerminal(Behaviour{});
    const QString link = folder->filePath(QStringLiteral("door-terminal"));
    QVERIFY(terminal->linkTo(link));
    QCOMPARE(runProgram(Cli, {"--port", link, "settings", "--door"}).exitCode, 0);
    QCOMPARE(runProgram(Cli, {"--port", terminal->devicePath(), "serial-read"}).exitCode, 0);
    const QList<OperationRecord> records = recordsIn(logPath);
    QCOMPARE(records.size(), 2);
    // The record keeps the link as the user typed it in `port`, while `device` holds the path it
    // leads to. That second field is what lets the two runs count as one terminal.
    QCOMPARE(records[0].port, link);
    QCOMPARE(records[0].device, terminal->devicePath());
    QCOMPARE(records[1].device, terminal->devicePath());

    // Records of a device server under two spellings and two protocols.
    QFile log(logPath);
    // Append, not WriteOnly alone: the two records from the runs above have to stay in the log.
    QVERIFY(log.open(QIODevice::Append));
    log.write(
        R"({"time":"2026-03-03T07:00:00.000+01:00","program":"vardeck-cli","port":"tcp://LOCALHOST:4001","device":"127.0.0.1:4001","machine":1,"operation":"settings","sent":"05 20 01 FF 00","outcome":"设置成功！","answered":true,"ms":44})"
        "\n"
        R"({"time":"2026-03-03T07:01:00.000+01:00","program":"vardeck-cli","port":"rfc2217://127.0.0.1:4001","device":"127.0.0.1:4001","machine":1,"operation":"serial-read","sent":"02 1F","outcome":"通讯成功！","answered":true,"serial":"0A0B0C","ms":42})"
        "\n");
    log.close();

    const CliRun last = runProgram(Cli, {"log", "--last"});
    QCOMPARE(last.exitCode, 0);
    const QStringList lines = outputLines(last.out);
    // Four records about two devices give two lines. Each joins the settings from one record with
    // the serial number from the other, under the port spelling of the later one: the server shows
    // as rfc2217 although its settings went out over tcp.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.contains("rfc2217://127.0.0.1:4001 1: settings 05 20 01 FF 00 = door access, "
                            "no boot picture, unlock delay 255, simplified "
                            "(2026-03-03T07:00:00.000+01:00, Set successfully!); serial 0A0B0C "
                            "(2026-03-03T07:01:00.000+01:00)"),
             qPrintable(last.out));
    // These records carry the time of the run, so only the fixed parts of the line can be
    // compared. It begins with the device path and not the link, because the serial read came
    // last.
    QVERIFY2(std::any_of(lines.begin(), lines.end(),
                         [&](const QString &line) {
                             return line.startsWith(terminal->devicePath() + " 18: settings") &&
                                    line.contains("; serial 000000 (");
                         }),
             qPrintable(last.out));

    // --port finds a device's records under any of its spellings.
    for (const QString &spelling : {link, terminal->devicePath()}) {
        // Either spelling must find both records, also the one that was logged under the other.
        const CliRun cli = runProgram(Cli, {"log", "--port", spelling});
        QCOMPARE(outputLines(cli.out).size(), 2);
    }
    // The host is spelled differently from both records, in lower case and not as an address, and
    // one of them used another protocol. With --json each record is one line, so two lines mean
    // that both were found.
    const CliRun byName = runProgram(Cli, {"log", "--port", "tcp://localhost:4001", "--json"});
    QCOMPARE(outputLines(byName.out).size(), 2);
}

void LogCommandTest::interruptedRunLogsWhatWentOut_data()
{
    // The number of the signal is also used to work out the expected exit status.
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("roster"); // else one terminal's logo

    QTest::newRow("SIGINT during a logo download") << int(SIGINT) << false;
    QTest::newRow("SIGTERM during a logo download") << int(SIGTERM) << false;
    QTest::newRow("SIGTERM during a roster run, as timeout sends it") << int(SIGTERM) << true;
}

// Stopped by a signal, a run ends after the frame on the line: what went out is logged, the
// summary so far is printed, and the exit status says which signal.
void LogCommandTest::interruptedRunLogsWhatWentOut()
{
    QFETCH(int, signal);
    QFETCH(bool, roster);
    // Two lines with three terminals each. Without the roster only the first line is used, and the
    // second must not enter the sums.
    Behaviour slow;
    slow.replyDelayMs = 60; // a line slow enough to be stopped in the middle
    slow.machineNumber = 1;
    slow.otherTerminals = {{2, {}}, {3, {}}};
    const auto first = startedTerminal(slow);
    const auto second = startedTerminal(slow);
    QStringList arguments{"logo", SampleLogo};
    if (roster) {
        const QString path = folder->filePath(QStringLiteral("roster.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two roster rows, one for each port with the machines 1-3, make six terminals to visit.
        file.write(QStringLiteral("port,machine\n%1,1-3\n%2,1-3\n")
                       .arg(first->devicePath(), second->devicePath())
                       .toUtf8());
        file.close();
        arguments = QStringList{"--roster", path} + arguments;
    } else {
        arguments = QStringList{"--port", first->devicePath(), "--machine", "1-3"} + arguments;
    }
    // Started by hand instead of with runProgram, which returns only when the program has ended:
    // the signal has to be sent in the middle. The copied environment still carries VARDECK_LOG.
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    cli.setProcessEnvironment(environment);
    cli.start(Cli, arguments);
    QVERIFY(cli.waitForStarted());
    // A logo takes 32 frames, so after 15 the first terminal is about half done. With a reply
    // delay of 60 ms the other 17 take at least a second, which leaves time for the signal to
    // arrive before the logo is complete.
    QVERIFY(first->waitForExchanges(15, 30'000));
    QCOMPARE(::kill(pid_t(cli.processId()), signal), 0);
    QVERIFY(cli.waitForFinished(30'000));
    // A program killed by the signal would be reported as crashed. A normal exit shows that it
    // caught the signal and ended by itself, with 128 plus the signal's number: 130 for SIGINT,
    // 143 for SIGTERM.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 128 + signal);
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    const QString err = QString::fromUtf8(cli.readAllStandardError());

    // Every frame that reached a terminal is in the log, and no record claims a whole logo.
    const QList<OperationRecord> records = recordsIn(logPath);
    // The sum runs over all records, since with a roster each of the two lines leaves one of its
    // own.
    int framesLogged = 0;
    for (const OperationRecord &record : records) {
        // Rules out -1, the mark for no frame count, which would silently lower the sum.
        QVERIFY(record.framesAcknowledged >= 0);
        framesLogged += record.framesAcknowledged;
    }
    QVERIFY(!records.isEmpty());
    // The stopped logo is the last thing logged. Its outcome is the word "interrupted", and it
    // counts as unanswered even though the frames sent so far were acknowledged.
    const OperationRecord &stopped = records.constLast();
    QCOMPARE(stopped.outcome, QStringLiteral("interrupted"));
    QCOMPARE(stopped.answered, false);
    QVERIFY(stopped.framesAcknowledged < vardeck::LogoPieceCount);
    // The records must account for exactly the frames that the simulators saw: more would claim
    // frames that were not sent, fewer would hide some.
    QCOMPARE(framesLogged,
             int(first->exchanges().size() + (roster ? second->exchanges().size() : 0)));
    // The frame on the line was answered before the stop: no frame went unacknowledged.
    for (const auto &terminal : {first.get(), second.get()})
        for (const termsim::Exchange &exchange : terminal->exchanges())
            QVERIFY(!exchange.reply.isEmpty());

    // The summary so far, and why the rest were not tried.
    const QString signalName = signal == SIGINT ? "SIGINT" : "SIGTERM";
    QVERIFY2(err.contains("stopped by " + signalName + " after the frame on the line"),
             qPrintable(err));
    // With the roster both lines are at work at the same time, so the signal stops one terminal on
    // each: 2 not answered, and of the 6 terminals 4 not tried. On a single line machine 1 is
    // stopped and 2 and 3 are left.
    QVERIFY2(out.contains(roster ? "in all (2 lines): 0 answered, 2 not answered, 4 not tried"
                                 : "0 answered, 1 not answered: 1; 2 not tried: 2,3"),
             qPrintable(out));
}

// The window closed while a frame waits for its reply: the frame is logged as interrupted.
void LogCommandTest::windowClosedDuringAnOperationLogsIt()
{
    Behaviour silent;
    // With no reply the window waits at least a second, as the silent rows above expect, so the
    // close after 300 ms falls within that wait.
    silent.reply = Behaviour::Reply::Silent;
    const auto terminal = startedTerminal(silent);
    Form1Window window;
    window.form().COM1->setText(terminal->devicePath());
    window.show();
    // Has to be set up before the click, which does not return until the operation ends. The timer
    // fires inside it, and so depends on the window handling events while it waits.
    QTimer::singleShot(300, &window, [&window] { window.close(); });
    QTest::mouseClick(window.form().Command1, Qt::LeftButton);
    // Shows that the close took effect during the click and was not put off until later.
    QVERIFY(!window.isVisible());
    const QList<OperationRecord> records = recordsIn(logPath);
    // Exactly one record: the operation may not be logged as interrupted and then once more as
    // failed when the wait ends.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0].operation, Operation::Settings);
    QCOMPARE(records[0].outcome, QStringLiteral("interrupted"));
    QCOMPARE(records[0].answered, false);
}

// The offset chosen for a time in the gap decides the first row: with +02:00, 02:30 is 00:30 UTC
// and all three records are later; with +01:00 it would be 01:30 UTC and only two would be kept.
void LogCommandTest::sinceInTheDaylightSavingGap_data()
{
    QTest::addColumn<QString>("since");
    QTest::addColumn<int>("kept"); // of the records at 00:45, 01:45 and 03:15 UTC

    // In Berlin on 2026-03-29 the clocks go from 02:00 to 03:00 (01:00 UTC); 02:30 does not
    // exist and is read with the later offset, +02:00: 00:30 UTC.
    QTest::newRow("in the gap: the later offset") << "2026-03-29T02:30" << 3;
    // Already summer time, so 03:00 is 01:00 UTC and the record at 00:45 falls out.
    QTest::newRow("just after the gap") << "2026-03-29T03:00" << 2;
    // Still winter time: 01:50 is 00:50 UTC, five minutes after the first record, which falls out
    // as well.
    QTest::newRow("before the gap") << "2026-03-29T01:50" << 2;
    // A day alone starts at its midnight, still at +01:00, which is 23:00 UTC of the day before,
    // so all three are kept.
    QTest::newRow("the day of the change") << "2026-03-29" << 3;
}

void LogCommandTest::sinceInTheDaylightSavingGap()
{
    QFETCH(QString, since);
    QFETCH(int, kept);
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::WriteOnly));
    // The records are in UTC, so their order and distance do not depend on the change of the
    // clocks; only the reading of --since does.
    for (const char *time : {"2026-03-29T00:45:00.000+00:00", "2026-03-29T01:45:00.000+00:00",
                             "2026-03-29T03:15:00.000+00:00"})
        log.write(
            QByteArray(R"({"time":")") + time +
            R"(","program":"vardeck-cli","port":"/dev/ttyUSB0","machine":1,"operation":"serial-read","sent":"02 1F","outcome":"通讯失败！","answered":false,"ms":1001})"
            "\n");
    log.close();
    // Set for the child process, which inherits it and reads --since in this zone.
    qputenv("TZ", "Europe/Berlin");
    const CliRun cli = runProgram(Cli, {"log", "--since", since});
    // Cleared before the first check, because a failing QCOMPARE returns at once and would leave
    // the zone set for the tests that follow.
    qunsetenv("TZ");
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(outputLines(cli.out).size(), kept);
}

void LogCommandTest::logCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines");

    // The time of terminal 1's second settings record. The first one, a day older, must not show
    // up in --last.
    const QString t1 = "2026-03-02T09:30:00.250+01:00";
    // One line for each device and machine, with its latest settings, answered or not, and its
    // latest known serial number. Terminal 2 takes its number from a write. The failed read on the
    // tcp port leaves "not known", and the frame with 04 as its third byte is shown undecoded.
    QTest::newRow("last: every settings field decoded")
        << QStringList{"log", "--last"}
        << QStringList{
               "/dev/ttyUSB0 1: settings 05 20 03 1E 01 = door access, boot picture, unlock "
               "delay 30, traditional (" +
                   t1 + ", Set successfully!); serial 12AB05 (2026-03-02T09:31:00.000+01:00)",
               "/dev/ttyUSB0 2: settings 05 20 02 07 00 = bell, boot picture, punch delay 7, "
               "simplified (2026-03-02T10:01:00.000+01:00, Communication failed!); serial 0A0B0C "
               "(2026-03-02T10:00:00.000+01:00)",
               "tcp://10.0.0.5:4001 1: settings 05 20 01 FF 00 = door access, no boot picture, "
               "unlock delay 255, simplified (2026-03-03T07:00:00.000+01:00, Set successfully!); "
               "serial "
               "not known",
               "tcp://10.0.0.5:4001 7: settings 05 20 04 00 00 (not a settings frame the "
               "configurator sends) (2026-03-03T08:00:00.000+01:00, Set successfully!); serial not "
               "known"};
    // "USB" is only a part of the port's name, and that is enough to find it. The two filters
    // together leave one terminal of the four.
    QTest::newRow("last, before the later settings")
        << QStringList{"log", "--last", "--port", "USB", "--machine", "1"}
        << QStringList{"/dev/ttyUSB0 1: settings 05 20 03 1E 01 = door access, boot picture, "
                       "unlock delay 30, traditional (" +
                       t1 + ", Set successfully!); serial 12AB05 (2026-03-02T09:31:00.000+01:00)"};
    QTest::newRow("machine and port filters")
        << QStringList{"log", "--machine", "1", "--port", "tcp://"}
        << QStringList{"2026-03-03T07:00:00.000+01:00 vardeck-cli tcp://10.0.0.5:4001 1 settings "
                       "05 20 01 FF 00: Set successfully! (44 ms)",
                       "2026-03-03T07:01:00.000+01:00 vardeck-cli tcp://10.0.0.5:4001 1 logo "
                       "sha256:00ff 32 frames acknowledged: Download complete! (800 ms)",
                       "2026-03-03T07:02:00.000+01:00 vardeck-cli tcp://10.0.0.5:4001 1 "
                       "serial-read 02 1F: Communication failed! (1001 ms)"};
    // The limit is inclusive: the record at exactly 07:01:00 stays, the one at 07:00:00 goes.
    QTest::newRow("since a time with an offset")
        << QStringList{"log", "--since", "2026-03-03T07:01:00+01:00", "--machine", "1"}
        << QStringList{"2026-03-03T07:01:00.000+01:00 vardeck-cli tcp://10.0.0.5:4001 1 logo "
                       "sha256:00ff 32 frames acknowledged: Download complete! (800 ms)",
                       "2026-03-03T07:02:00.000+01:00 vardeck-cli tcp://10.0.0.5:4001 1 "
                       "serial-read 02 1F: Communication failed! (1001 ms)"};
    // 06:59:59Z is 07:59:59 at +01:00, one second before the record of terminal 7. Comparing the
    // clock times without their offsets would not be the same test.
    QTest::newRow("since a day in UTC: the whole log after it")
        << QStringList{"log", "--since", "2026-03-03T06:59:59Z", "--machine", "7"}
        << QStringList{"2026-03-03T08:00:00.000+01:00 other tcp://10.0.0.5:4001 7 settings 05 20 "
                       "04 00 00: Set successfully! (45 ms)"};
    // No offset is given, so 09:31 is read in the zone that the test sets. It keeps the record of
    // 09:31:00.000 and drops the settings of 09:30:00.250.
    QTest::newRow("serial read with its number")
        << QStringList{"log", "--machine", "1", "--port", "ttyUSB0", "--since", "2026-03-02T09:31"}
        << QStringList{"2026-03-02T09:31:00.000+01:00 vardeck-cli /dev/ttyUSB0 1 serial-read 02 "
                       "1F: Communication succeeded! 12AB05 (42 ms)"};
}

void LogCommandTest::logCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(fixtureLog());
    log.close();
    // Times without an offset are read in the zone of the log's entries.
    qputenv("TZ", "UTC-1");
    // In TZ the sign is reversed, as POSIX counts westward: UTC-1 is one hour ahead of UTC, the
    // +01:00 of the fixture's entries.
    const CliRun cli = runProgram(Cli, arguments);
    qunsetenv("TZ");
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(outputLines(cli.out), lines);
    // Checked for each row: the unreadable line is reported whatever the filters select, and does
    // not change the exit status.
    QVERIFY2(cli.err.contains(logPath + " line 4 is no operation record"), qPrintable(cli.err));
}

// Terminal 2 is used because its latest settings went unanswered and its serial number comes from
// a write, so each part of the object is shown to come from its own record.
void LogCommandTest::lastAsJson()
{
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(fixtureLog());
    log.close();
    const CliRun cli = runProgram(Cli, {"log", "--last", "--json", "--machine", "2"});
    QCOMPARE(cli.exitCode, 0);
    const QStringList lines = outputLines(cli.out);
    QCOMPARE(lines.size(), 1);
    const QJsonObject object = QJsonDocument::fromJson(lines.first().toUtf8()).object();
    QCOMPARE(object.value("port").toString(), "/dev/ttyUSB0");
    QCOMPARE(object.value("machine").toInt(), 2);
    // The frame behind this is "05 20 02 07 00": 02 for bell with the boot picture, 07 for the
    // delay, 00 for simplified characters.
    const QJsonObject settings = object.value("settings").toObject();
    QCOMPARE(settings.value("mode").toString(), "bell");
    QCOMPARE(settings.value("picture").toBool(), true);
    QCOMPARE(settings.value("punchDelay").toInt(), 7);
    // The delay byte is named after the mode: in bell mode it is the punch delay, and the door's
    // name for it may not appear beside it.
    QVERIFY(!settings.contains("unlockDelay"));
    QCOMPARE(settings.value("characters").toString(), "simplified");
    // Compared as a JSON value on purpose: `toBool` would give false for a key that is absent too,
    // whereas an undefined value does not equal false.
    QCOMPARE(settings.value("answered"), QJsonValue(false));
    QCOMPARE(object.value("serial").toObject().value("serial").toString(), "0A0B0C");

    // With no log yet there is nothing to show, and that is no failure.
    QVERIFY(log.remove());
    const CliRun empty = runProgram(Cli, {"log"});
    QCOMPARE(empty.exitCode, 0);
    // Standard output stays empty, so a script reads no records; the note with the log's path goes
    // to standard error.
    QCOMPARE(empty.out, QString());
    QVERIFY2(empty.err.contains(logPath), qPrintable(empty.err));
}

void LogCommandTest::logUsageErrors_data()
{
    // `error` is a part of the message that must name the option at fault.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("since, not a date") << QStringList{"log", "--since", "yesterday"} << "--since";
    QTest::newRow("since, a date with a slash")
        << QStringList{"log", "--since", "2026/03/01"} << "--since";
    QTest::newRow("since, an hour alone")
        << QStringList{"log", "--since", "2026-03-01T8"} << "--since";
    // Well formed, but February has no 30th day, so checking the pattern alone would let it
    // through.
    QTest::newRow("since, an impossible day")
        << QStringList{"log", "--since", "2026-02-30"} << "--since";
    // A port is given so that the misplaced option is the only thing wrong with the command.
    QTest::newRow("last on another command")
        << QStringList{"--port", "/dev/null", "settings", "--last"} << "--last belongs to log";
    QTest::newRow("settings option on log") << QStringList{"log", "--door"} << "--door";
    // A range that runs backwards is refused and not taken as empty or turned round.
    QTest::newRow("machine list") << QStringList{"log", "--machine", "3-1"} << "--machine";
}

void LogCommandTest::logUsageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const CliRun cli = runProgram(Cli, arguments);
    // 2 stands for a wrong command line, apart from the 1 of an operation that failed. Nothing may
    // be on standard output, so that a script does not take half a result for a whole one.
    QCOMPARE(cli.exitCode, 2);
    QCOMPARE(cli.out, QString());
    QVERIFY2(cli.err.contains(error), qPrintable(cli.err));
}

// Each message comes in both languages. %1 is the log's path, which is not known until `init` has
// made the folder.
void LogCommandTest::logFileMessagesInTheUserLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("logged"); // false: no log file yet
    QTest::addColumn<QString>("message");

    QTest::newRow("no log yet, Chinese") << ChineseLocale << false << "尚未记录任何操作（%1）";
    QTest::newRow("no log yet, English") << "C.UTF-8" << false << "nothing logged yet (%1)";
    QTest::newRow("a line that is no record, Chinese")
        << ChineseLocale << true << "%1 第 4 行不是操作记录（";
    QTest::newRow("a line that is no record, English")
        << "C.UTF-8" << true << "%1 line 4 is no operation record (";
}

// The log's own file messages speak the user's language, as the rest of vardeck-cli does.
void LogCommandTest::logFileMessagesInTheUserLanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, logged);
    QFETCH(QString, message);
    // The braces matter: the file is closed, and its content written out, when `log` goes out of
    // scope, before the program starts to read it.
    if (logged) {
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(fixtureLog());
    }
    // The time limit is the default of runProgram; it has to be spelled out because the locale
    // comes after it.
    const CliRun cli = runProgram(Cli, {"log"}, QString(), 120'000, locale);
    // Neither case is a failure, in either language.
    QCOMPARE(cli.exitCode, 0);
    QVERIFY2(cli.err.contains(message.arg(logPath)), qPrintable(cli.err));
}

// The lists of names are taken from the program's help and from a real record, so a new option or
// field makes the test fail until the manual pages name it. Running the program here is possible
// because --help needs neither the folder nor the log of a row.
void LogCommandTest::manualsNameWhatTheProgramHas_data()
{
    QTest::addColumn<QString>("page");      // under data/man
    QTest::addColumn<QStringList>("named"); // as the page's source writes them

    // The long options vardeck-cli's help lists, Qt's own --help-all aside.
    const CliRun help = runProgram(Cli, {"--help"});
    QCOMPARE(help.exitCode, 0);
    QStringList options;
    // An option has to end in a letter, so punctuation or a hyphen that follows it in the help
    // text is left out.
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*[a-z]"));
    for (const QRegularExpressionMatch &match : option.globalMatch(help.out)) {
        // A manual page's source writes each hyphen as \-.
        const QString written = match.captured().replace(u'-', QStringLiteral("\\-"));
        // The help may mention an option more than once; it is listed a single time.
        if (match.captured() != QStringLiteral("--help-all") && !options.contains(written))
            options << written;
    }
    // Guards the list itself: if the pattern or the form of the help changed and nothing were
    // found, the rows would check nothing and still pass.
    QVERIFY(options.contains(QStringLiteral("\\-\\-require\\-log")));

    // Every field a record of the log may have.
    OperationRecord record;
    // The fields that not every record has are filled in, the serial number and the frame count,
    // so that their keys are written too. The combination need not make sense as an operation.
    record.time = QDateTime::currentDateTime();
    record.operation = Operation::Logo;
    record.serial = QStringLiteral("12AB05");
    record.framesAcknowledged = 32;
    // The page sets field names in bold, so the key "serial" is looked for as \fBserial\fR. This
    // keeps a common word elsewhere in the text from counting as a description of the field.
    QStringList fields;
    for (const QString &key :
         QJsonDocument::fromJson(vardeck::operationLine(record)).object().keys())
        fields << "\\fB" + key + "\\fR";
    // As with the options, one known key proves that the list was really filled.
    QVERIFY(fields.contains(QStringLiteral("\\fBdevice\\fR")));

    for (const QString &page :
         {QStringLiteral("vardeck-cli.1"), QStringLiteral("zh_CN/vardeck-cli.1")}) {
        // The page is part of the row's name, since the same lists are checked against the English
        // and the Chinese page.
        QTest::addRow("%s: every option of --help", qPrintable(page)) << page << options;
        QTest::addRow("%s: every field of a record", qPrintable(page)) << page << fields;
    }
    const QString everyTerminal = QStringLiteral("renumbers every terminal on the line");
    const QString everyTerminalZh = QStringLiteral("线路上的每台考勤机都改号");
    QTest::newRow("vardeck-cli.1: the log's variable, renumbering")
        << "vardeck-cli.1" << QStringList{"VARDECK_LOG", everyTerminal};
    QTest::newRow("zh_CN/vardeck-cli.1: the log's variable, renumbering")
        << "zh_CN/vardeck-cli.1" << QStringList{"VARDECK_LOG", everyTerminalZh};
    // The .B belongs to the page's source, where it starts a line. The test turns line breaks into
    // spaces, so it ends up in the middle of the sentence.
    QTest::newRow("Vardeck.1: the log's variable, renumbering")
        << "Vardeck.1" << QStringList{"VARDECK_LOG", "renumbers .B every terminal on the line"};
    QTest::newRow("zh_CN/Vardeck.1: the log's variable, renumbering")
        << "zh_CN/Vardeck.1" << QStringList{"VARDECK_LOG", "让线路上的 .B 每一台 考勤机都改号"};
}

// The manual pages tell of every option, every field of the log and what renumbering does.
void LogCommandTest::manualsNameWhatTheProgramHas()
{
    QFETCH(QString, page);
    QFETCH(QStringList, named);
    QFile file(QStringLiteral(MANUAL_PAGES "/") + page);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // Read as one paragraph: where a line is broken does not matter.
    const QString text = QString::fromUtf8(file.readAll()).replace(u'\n', u' ');
    // Stops at the first name the page lacks and gives it in the message; names after it show up
    // only once that one is there.
    for (const QString &name : named)
        QVERIFY2(text.contains(name), qPrintable(page + " does not name " + name));
}

// The tests create real windows and click in them, so a full QApplication is needed here and not
// just a core application.
QTEST_MAIN(LogCommandTest)
#include "tst_logcommand.moc"
