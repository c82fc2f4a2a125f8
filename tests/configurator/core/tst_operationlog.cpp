/*
 * Tests the operation log: records turned into JSON lines and read back, the choice of the log's
 * path, two processes appending at once, and logs that cannot be written. The program has two
 * roles, chosen in main(): given the append arguments it only writes filler records, otherwise it
 * runs the tests, one of which starts the same program in the first role. The environment
 * variables and the failure reporter are shared by the whole process, so the tests that change
 * them put them back or clear them before their first check, which would return at once on a
 * failure.
 */
#include "operationlog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstring>

using vardeck::Operation;
using vardeck::OperationRecord;

namespace {

// The test program run again as a second writer: appends COUNT lines tagged TAG to PATH.
constexpr const char *AppendMode = "append-lines";
// Two writers make 3000 lines of over 6000 bytes each, some 18 MB, which gives their runs time to
// overlap.
constexpr int LinesPerWriter = 1500;
// Longer than a pipe's atomic write size, so that a line in pieces would show.
constexpr int LineFiller = 6000;

// The tag goes into program and the running number into sent; twoWritersNeverTearALine() reads
// both back to tell the writers apart and to check their order.
OperationRecord fillerRecord(const QString &tag, int number)
{
    OperationRecord record;
    record.time = QDateTime::currentDateTime();
    record.program = tag;
    record.port = QString(LineFiller, u'x');
    // Kept within a byte, as the parser refuses 256 and above: number 300 gives machine 44.
    record.machine = number % 256;
    record.sent = QString::number(number);
    return record;
}

// Stops at the first append that returns a reason. The result serves as the exit code of the
// second process, so it is 0 for success and 1 for failure.
int appendLines(const QString &path, const QString &tag, int count)
{
    for (int i = 0; i < count; ++i)
        if (!vardeck::appendLogLine(path, vardeck::operationLine(fillerRecord(tag, i))).isEmpty())
            return 1;
    return 0;
}

} // namespace

// Lets a whole record be stored in a test data column.
Q_DECLARE_METATYPE(vardeck::OperationRecord)

class TestOperationLog : public QObject
{
    Q_OBJECT

private slots:
    void recordsReadBack_data();
    void recordsReadBack();
    void linesThatAreNoRecord_data();
    void linesThatAreNoRecord();
    void logPath_data();
    void logPath();
    void twoWritersNeverTearALine();
    void unwritableLog_data();
    void unwritableLog();
    void unwritableLogIsReportedOnce();
};

void TestOperationLog::recordsReadBack_data()
{
    QTest::addColumn<OperationRecord>("record");
    QTest::addColumn<QString>("timeText");

    const QDate day(2026, 3, 1);
    OperationRecord settings;
    // The offset is in seconds: 28800 is written as +08:00. The 42 milliseconds must be padded to
    // 042.
    settings.time = QDateTime(day, QTime(8, 5, 9, 42), QTimeZone(8 * 3600));
    settings.program = QStringLiteral("vardeck-cli");
    settings.port = QStringLiteral("rfc2217://[fe80::1]:2217");
    settings.machine = 18;
    settings.sent = QStringLiteral("05 20 03 1E 01");
    settings.outcome = QStringLiteral("设置成功！");
    settings.answered = true;
    settings.ms = 312;
    QTest::newRow("settings, east of UTC") << settings << "2026-03-01T08:05:09.042+08:00";

    OperationRecord read = settings;
    read.operation = Operation::SerialRead;
    // The minus covers hours and minutes together: -12600 seconds is -03:30. Negating the hours
    // alone would give -02:30.
    read.time = QDateTime(day, QTime(23, 59, 59, 999), QTimeZone(-(3 * 3600 + 30 * 60)));
    read.sent = QStringLiteral("02 1F");
    read.outcome = QStringLiteral("通讯成功！");
    read.serial = QStringLiteral("12AB05");
    QTest::newRow("serial read, west of UTC, half hour") << read << "2026-03-01T23:59:59.999-03:30";

    OperationRecord logo = settings;
    logo.operation = Operation::Logo;
    logo.time = QDateTime(day, QTime(0, 0), QTimeZone(0));
    logo.sent = QStringLiteral("sha256:") + QString(64, u'a');
    logo.framesAcknowledged = 0;
    logo.answered = false;
    logo.outcome = QStringLiteral("通讯失败！");
    QTest::newRow("logo with no frame acknowledged, UTC")
        << logo << "2026-03-01T00:00:00.000+00:00";
}

void TestOperationLog::recordsReadBack()
{
    QFETCH(OperationRecord, record);
    QFETCH(QString, timeText);
    const QByteArray line = vardeck::operationLine(record);
    // One line end, and that at the very end, is what lets a reader split the log with readLine().
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1);
    // The time is checked as text too, since reading it back would not show a change in how it is
    // written.
    QVERIFY2(line.contains("\"time\":\"" + timeText.toUtf8() + '"'), line.constData());

    QString error;
    const std::optional<OperationRecord> back = vardeck::parseOperationLine(line, &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->time, record.time);
    // QDateTime compares moments, so 08:05+08:00 equals 00:05 UTC. The offset needs a check of its
    // own.
    QCOMPARE(back->time.offsetFromUtc(), record.time.offsetFromUtc());
    QCOMPARE(back->program, record.program);
    QCOMPARE(back->port, record.port);
    QCOMPARE(back->machine, record.machine);
    QCOMPARE(back->operation, record.operation);
    QCOMPARE(back->sent, record.sent);
    QCOMPARE(back->framesAcknowledged, record.framesAcknowledged);
    QCOMPARE(back->outcome, record.outcome);
    QCOMPARE(back->answered, record.answered);
    QCOMPARE(back->serial, record.serial);
    QCOMPARE(back->ms, record.ms);
}

void TestOperationLog::linesThatAreNoRecord_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("error");

    const QByteArray good =
        R"({"time":"2026-03-01T08:00:00.000+00:00","operation":"settings","machine":18})";
    // The whole line must parse first, or the failure of its first half below would prove nothing.
    QVERIFY(vardeck::parseOperationLine(good));
    QTest::newRow("torn line") << good.left(good.size() / 2) << QString();
    QTest::newRow("an array") << QByteArray("[1,2]") << "not an object";
    QTest::newRow("no time") << QByteArray(R"({"operation":"settings","machine":18})") << "time";
    QTest::newRow("unknown operation")
        << QByteArray(R"({"time":"2026-03-01T08:00:00.000Z","operation":"reboot","machine":1})")
        << "operation";
    QTest::newRow("machine above a byte")
        << QByteArray(R"({"time":"2026-03-01T08:00:00.000Z","operation":"logo","machine":256})")
        << "machine";
    QTest::newRow("machine as text")
        << QByteArray(R"({"time":"2026-03-01T08:00:00.000Z","operation":"logo","machine":"1"})")
        << "machine";
}

void TestOperationLog::linesThatAreNoRecord()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, error);
    QString why;
    QVERIFY(!vardeck::parseOperationLine(line, &why));
    QVERIFY(!why.isEmpty());
    QVERIFY2(why.contains(error), qPrintable(why));
}

void TestOperationLog::logPath_data()
{
    QTest::addColumn<QByteArray>("vardeckLog");
    QTest::addColumn<QByteArray>("stateHome");
    QTest::addColumn<QString>("path");

    const QString home = qEnvironmentVariable("HOME");
    const QString file = QStringLiteral("/attendance-tools/operations.jsonl");
    // The rows go down the order of choice: VARDECK_LOG, then an absolute XDG_STATE_HOME, then
    // .local/state under the home folder. The first row sets both variables to show which one
    // wins.
    QTest::newRow("named file first")
        << QByteArray("/srv/site/log.jsonl") << QByteArray("/state") << "/srv/site/log.jsonl";
    QTest::newRow("state home") << QByteArray() << QByteArray("/state") << "/state" + file;
    QTest::newRow("state home not absolute: ignored")
        << QByteArray() << QByteArray("state") << home + "/.local/state" + file;
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << home + "/.local/state" + file;
}

void TestOperationLog::logPath()
{
    QFETCH(QByteArray, vardeckLog);
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, path);
    const QByteArray savedLog = qgetenv("VARDECK_LOG");
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    qputenv("VARDECK_LOG", vardeckLog);
    qputenv("XDG_STATE_HOME", stateHome);
    // Taken while the row's values are in place, but compared only after the old ones are back,
    // because a failing QCOMPARE leaves the function.
    const QString chosen = vardeck::operationLogPath();
    qputenv("VARDECK_LOG", savedLog);
    qputenv("XDG_STATE_HOME", savedState);
    QCOMPARE(chosen, path);
}

void TestOperationLog::twoWritersNeverTearALine()
{
    QTemporaryDir folder;
    // "new folder" does not exist yet, so appending has to create it, whichever process comes
    // first. The blank is no trouble to the second process, as QProcess passes each list item as
    // one argument.
    const QString path = folder.filePath(QStringLiteral("new folder/operations.jsonl"));
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(),
                {AppendMode, path, QStringLiteral("other"), QString::number(LinesPerWriter)});
    QVERIFY(other.waitForStarted());
    // Runs while the other process is writing to the same file.
    const int ours = appendLines(path, QStringLiteral("ours"), LinesPerWriter);
    QVERIFY(other.waitForFinished(60'000));
    QCOMPARE(other.exitCode(), 0);
    QCOMPARE(ours, 0);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Holds for each tag the number its next line must carry. A missing key starts at 0, so a
    // writer's first line must have sent "0", its second "1", whatever lines of the other writer
    // lie between.
    QHash<QString, int> linesOf;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        ++lineNumber;
        const std::optional<OperationRecord> record = vardeck::parseOperationLine(line);
        QVERIFY2(record, qPrintable(QStringLiteral("line %1 torn").arg(lineNumber)));
        // Each writer's lines keep their order.
        QCOMPARE(record->sent, QString::number(linesOf[record->program]++));
    }
    // The loop cannot notice lines missing at a writer's end; the totals do.
    QCOMPARE(linesOf.value(QStringLiteral("ours")), LinesPerWriter);
    QCOMPARE(linesOf.value(QStringLiteral("other")), LinesPerWriter);
}

void TestOperationLog::unwritableLog_data()
{
    QTest::addColumn<QString>("logPath"); // under a temporary folder holding a file "plain"
    QTest::addColumn<QString>("reason");

    QTest::newRow("the log is a folder") << QString() << "directory";
    QTest::newRow("its folder is a file") << "plain/operations.jsonl"
                                          << "not a directory";
}

void TestOperationLog::unwritableLog()
{
    QFETCH(QString, logPath);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QFile plain(folder.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // An empty logPath stands for the folder itself, so the append meets a directory where it
    // needs a file.
    const QString path = logPath.isEmpty() ? folder.path() : folder.filePath(logPath);
    const QString failure = vardeck::appendLogLine(path, "{}\n");
    QVERIFY2(failure.contains(reason, Qt::CaseInsensitive), qPrintable(failure));
    // The file standing in the folder's place must not have received the line.
    QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("plain"))).size(), 0);
}

void TestOperationLog::unwritableLogIsReportedOnce()
{
    QTemporaryDir folder;
    QStringList reports;
    // The reporter holds a reference to the local list, so it must be removed before this function
    // returns, also when a check fails.
    vardeck::setLogFailureReporter(
        [&reports](const QString &failed, const QString &why) { reports << failed + ": " + why; });
    // The log's path is a folder, so each of the three appends fails, yet one report is expected.
    qputenv("VARDECK_LOG", folder.path().toLocal8Bit());
    for (int i = 0; i < 3; ++i)
        vardeck::logOperation(fillerRecord(QStringLiteral("writer"), i));
    qunsetenv("VARDECK_LOG");
    vardeck::setLogFailureReporter(nullptr);
    // Checked before first() is called below, which needs a list that is not empty.
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().startsWith(folder.path() + ": "), qPrintable(reports.first()));
}

int main(int argc, char *argv[])
{
    // The program's name and four arguments make five. This comes before QTest sees the arguments,
    // as it would not know them.
    if (argc == 5 && std::strcmp(argv[1], AppendMode) == 0)
        return appendLines(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           std::atoi(argv[4]));
    QCoreApplication app(argc, argv);
    TestOperationLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_operationlog.moc"
