/*
 * Checks the operation log from the single record up to the file. Records are turned into lines
 * and parsed back, the log's path is chosen from the environment, and lines are appended to files
 * that are shared, cut short or not plain files at all; device keys are compared for different
 * spellings of a port. fillerRecord and appendLines supply the lines for the append tests, and
 * main can run this same program as a second writer. Tests that set environment variables or the
 * failure reporter undo that before their checks, because a failed check leaves the test at once.
 */
#include "devicekey.h"
#include "operationlog.h"
#include "statusmessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vardeck::Operation;
using vardeck::OperationRecord;

namespace {

// The test program run again as a second writer: appends COUNT lines tagged TAG to PATH.
constexpr const char *AppendMode = "append-lines";
// With the filler below, each writer appends at least 1500 * 6000 = 9,000,000 bytes, which gives
// the two processes time to overlap.
constexpr int LinesPerWriter = 1500;
// Longer than a pipe's atomic write size, so that a line in pieces would show.
constexpr int LineFiller = 6000;

OperationRecord fillerRecord(const QString &tag, int number)
{
    OperationRecord record;
    record.time = QDateTime::currentDateTime();
    record.program = tag;
    record.port = QString(LineFiller, u'x');
    record.machine = number % 256;
    record.sent = QString::number(number);
    return record;
}

// Returns 0 when all lines were written and 1 at the first that was not. The second writer hands
// this on as its exit code, so both processes report in the same way.
int appendLines(const QString &path, const QString &tag, int count)
{
    // appendLogLine returns a failure or nothing, so a result that tests true means the line was
    // not written.
    for (int i = 0; i < count; ++i)
        if (vardeck::appendLogLine(path, vardeck::operationLine(fillerRecord(tag, i))))
            return 1;
    return 0;
}

} // namespace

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
    void unwritableLogIsReportedEveryTime();
    void tornRecordDoesNotSwallowTheNext_data();
    void tornRecordDoesNotSwallowTheNext();
    void deviceKeyOfEverySpelling_data();
    void deviceKeyOfEverySpelling();
};

// Each later record is a copy of the first with a few fields changed, so a field not set again
// keeps the value from the settings row.
void TestOperationLog::recordsReadBack_data()
{
    QTest::addColumn<OperationRecord>("record");
    QTest::addColumn<QString>("timeText");

    const QDate day(2026, 3, 1);
    OperationRecord settings;
    // The zone is an offset in seconds: 8 * 3600 = 28800 gives +08:00. The 42 milliseconds must be
    // padded to .042 in the text.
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
    // A negative offset that is no whole hour: -(10800 + 1800) = -12600 seconds must be written as
    // -03:30, with the sign applying to the minutes too.
    read.time = QDateTime(day, QTime(23, 59, 59, 999), QTimeZone(-(3 * 3600 + 30 * 60)));
    read.sent = QStringLiteral("02 1F");
    read.outcome = QStringLiteral("通讯成功！");
    read.serial = QStringLiteral("12AB05");
    QTest::newRow("serial read, west of UTC, half hour") << read << "2026-03-01T23:59:59.999-03:30";

    OperationRecord logo = settings;
    logo.operation = Operation::Logo;
    // UTC is expected as +00:00 and not as Z, although the parser is also given times ending in Z
    // below.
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
    // One record is one line: the line feed at the end must be the only one, since readers split
    // the log there.
    const QByteArray line = vardeck::operationLine(record);
    QVERIFY(line.endsWith('\n'));
    QCOMPARE(line.count('\n'), 1);
    // The quotes on both sides make this a match of the whole value, so a missing offset or extra
    // digits would show.
    QVERIFY2(line.contains("\"time\":\"" + timeText.toUtf8() + '"'), line.constData());

    QString error;
    const std::optional<OperationRecord> back = vardeck::parseOperationLine(line, &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->time, record.time);
    // Two times compare equal when they are the same instant, so 08:05 at +08:00 equals 00:05 UTC.
    // The offset therefore needs a check of its own.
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
    // Part of the reason expected from the parser. It is left empty for the torn line, where any
    // reason will do.
    QTest::addColumn<QString>("error");

    const QByteArray good =
        R"({"time":"2026-03-01T08:00:00.000+00:00","operation":"settings","machine":18})";
    // The line must parse while whole; otherwise its first half could be turned down for something
    // other than the cut. It also shows that time, operation and machine are enough for a record.
    QVERIFY(vardeck::parseOperationLine(good));
    QTest::newRow("torn line") << good.left(good.size() / 2) << QString();
    QTest::newRow("an array") << QByteArray("[1,2]") << "not an object";
    QTest::newRow("no time") << QByteArray(R"({"operation":"settings","machine":18})") << "time";
    QTest::newRow("unknown operation")
        << QByteArray(R"({"time":"2026-03-01T08:00:00.000Z","operation":"reboot","machine":1})")
        << "operation";
    // 256 is the first number that no longer fits in a byte.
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
    // Checked apart from the next line, because an empty expected text is contained in any reason,
    // even an empty one.
    QVERIFY(!why.isEmpty());
    QVERIFY2(why.contains(error), qPrintable(why));
}

void TestOperationLog::logPath_data()
{
    QTest::addColumn<QByteArray>("vardeckLog");
    QTest::addColumn<QByteArray>("stateHome");
    QTest::addColumn<QString>("path");

    // The expected fallback is built from the HOME this process runs with, which the test leaves
    // alone.
    const QString home = qEnvironmentVariable("HOME");
    const QString file = QStringLiteral("/attendance-tools/operations.jsonl");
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
    // An empty value leaves the variable set but empty, so these rows show that an empty variable
    // counts as not given.
    qputenv("VARDECK_LOG", vardeckLog);
    qputenv("XDG_STATE_HOME", stateHome);
    const QString chosen = vardeck::operationLogPath();
    // Put back before the comparison, which returns from the function when it fails and would
    // leave the changed values to later tests.
    qputenv("VARDECK_LOG", savedLog);
    qputenv("XDG_STATE_HOME", savedState);
    QCOMPARE(chosen, path);
}

void TestOperationLog::twoWritersNeverTearALine()
{
    QTemporaryDir folder;
    // The folder does not exist yet, so the first append has to create it, with both processes
    // possibly trying at once.
    const QString path = folder.filePath(QStringLiteral("new folder/operations.jsonl"));
    QProcess other;
    // With the program's own name these four arguments make the argc of 5 by which main recognises
    // a second writer.
    other.start(QCoreApplication::applicationFilePath(),
                {AppendMode, path, QStringLiteral("other"), QString::number(LinesPerWriter)});
    // Our own lines wait until the other process is running, so that the two write side by side
    // and not one after the other.
    QVERIFY(other.waitForStarted());
    const int ours = appendLines(path, QStringLiteral("ours"), LinesPerWriter);
    QVERIFY(other.waitForFinished(60'000));
    QCOMPARE(other.exitCode(), 0);
    QCOMPARE(ours, 0);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Holds the next number expected from each writer, starting at 0 for a tag not seen before.
    // The order ours 0, other 0, ours 1 passes, while ours 0, ours 2 fails at the gap.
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
    // Lines missing from the end leave no gap in the numbers, so only the totals reveal them.
    QCOMPARE(linesOf.value(QStringLiteral("ours")), LinesPerWriter);
    QCOMPARE(linesOf.value(QStringLiteral("other")), LinesPerWriter);
}

void TestOperationLog::unwritableLog_data()
{
    // Made under a temporary folder that holds a file "plain" and a folder "private".
    QTest::addColumn<QString>("logPath");
    QTest::addColumn<QString>("made"); // how the log's name is made: "", fifo, link, dangling
    QTest::addColumn<int>("kind");
    // An empty text asks nothing of the reason, as every string contains it.
    QTest::addColumn<QString>("reason"); // in the failure's reason; %1: the temporary folder

    using Kind = vardeck::LogFailure::Kind;
    QTest::newRow("the log is a folder") << "private"
                                         << "" << int(Kind::IsFolder) << "";
    QTest::newRow("its folder is a file") << "plain/operations.jsonl"
                                          << "" << int(Kind::OpenFailed) << "not a directory";
    QTest::newRow("a named pipe with a reader") << "operations.jsonl"
                                                << "fifo" << int(Kind::IsNamedPipe) << "";
    QTest::newRow("a named pipe without a reader") << "operations.jsonl"
                                                   << "lonely fifo" << int(Kind::IsNamedPipe) << "";
    QTest::newRow("a device") << "/dev/null"
                              << "" << int(Kind::IsDevice) << "";
    QTest::newRow("a link to a file in a private folder")
        << "operations.jsonl"
        << "link" << int(Kind::IsLink) << "%1/private/target";
    QTest::newRow("a link to nowhere yet")
        << "operations.jsonl"
        << "dangling" << int(Kind::IsLink) << "%1/private/target";
}

// Puts the obstacle where the log should be, appends one line and expects a failure of the right
// kind, with nothing written elsewhere.
void TestOperationLog::unwritableLog()
{
    QFETCH(QString, logPath);
    QFETCH(QString, made);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QFile plain(folder.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("private")));
    const QString target = folder.filePath(QStringLiteral("private/target"));
    // An absolute name such as /dev/null is used as it stands; the others are placed in the
    // temporary folder.
    const QString path = QDir::isAbsolutePath(logPath) ? logPath : folder.filePath(logPath);
    const QByteArray name = QFile::encodeName(path);
    int reader = -1;
    // Matches both "fifo" and "lonely fifo"; only the first also gets a reader.
    if (made.endsWith(QStringLiteral("fifo"))) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        // Without O_NONBLOCK, a pipe without a reader would hold the writer for ever.
        if (made == QStringLiteral("fifo"))
            reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    }
    if (made == QStringLiteral("link") || made == QStringLiteral("dangling")) {
        // Both rows make the link, but only "link" makes the file it points to, so "dangling"
        // leads to a name that does not exist.
        if (made == QStringLiteral("link")) {
            QFile real(target);
            QVERIFY(real.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(target, path));
    }
    const std::optional<vardeck::LogFailure> failure = vardeck::appendLogLine(path, "{}\n");
    // The reader has to stay open during the append, or the pipe would have none. It is closed
    // before the first check that could leave the function.
    if (reader >= 0)
        ::close(reader);
    QVERIFY(failure);
    QCOMPARE(int(failure->kind), kind);
    QCOMPARE(failure->path, path);
    QVERIFY2(failure->reason.contains(QString(reason).replace(QStringLiteral("%1"), folder.path()),
                                      Qt::CaseInsensitive),
             qPrintable(failure->reason));
    // The file that stands in for a folder in one row must not have been written to either.
    QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("plain"))).size(), 0);
    // Nothing went through the link: the real file stays as it was, or missing.
    QCOMPARE(QFileInfo(target).size(), 0);
    // The size of a missing file is also given as 0, so the line above cannot tell whether an
    // empty target was created through the dangling link.
    QVERIFY(made != QStringLiteral("dangling") || !QFileInfo::exists(target));
    // The words name the kind, and the real file of a link.
    const QString said = vardeck::messages::operationLogNotWritten(*failure);
    QVERIFY2(said.contains(path), qPrintable(said));
    if (kind == int(vardeck::LogFailure::Kind::IsLink))
        QVERIFY2(said.contains(target), qPrintable(said));
}

void TestOperationLog::unwritableLogIsReportedEveryTime()
{
    QTemporaryDir folder;
    QStringList reports;
    // The reporter keeps a reference to the local list, so it must be taken out again before this
    // function returns.
    vardeck::setLogFailureReporter([&reports](const vardeck::LogFailure &failure) {
        reports << failure.path + ": " + vardeck::messages::logFailureReason(failure);
    });
    // The log's path is the folder itself, which cannot be appended to, so each of the three
    // operations fails.
    qputenv("VARDECK_LOG", folder.path().toLocal8Bit());
    for (int i = 0; i < 3; ++i)
        vardeck::logOperation(fillerRecord(QStringLiteral("writer"), i));
    qunsetenv("VARDECK_LOG");
    vardeck::setLogFailureReporter(nullptr);
    // The window says it at every operation until the log works again.
    QCOMPARE(reports.size(), 3);
    QVERIFY2(reports.first().startsWith(folder.path() + ": "), qPrintable(reports.first()));
}

// The log gains one line feed after a whole record or when empty, and two after a torn one: the
// first closes the cut piece, the second ends the new record. In total that makes 1 + 1 = 2 after
// the whole record, 0 + 1 = 1 for the empty log and 0 + 2 = 2 for either cut.
void TestOperationLog::tornRecordDoesNotSwallowTheNext_data()
{
    QTest::addColumn<QByteArray>("before"); // what the log holds before the next record

    const QByteArray whole = vardeck::operationLine(fillerRecord(QStringLiteral("first"), 1));
    QTest::newRow("a record cut short") << whole.left(whole.size() / 2);
    // Only the line feed is gone: the text is a complete record, yet the next one would still run
    // into it on the same line.
    QTest::newRow("a record cut before its line feed") << whole.chopped(1);
    QTest::newRow("a whole record") << whole;
    QTest::newRow("an empty log") << QByteArray();
}

// A record cut short (a full disk, a program stopped mid-write) must not swallow the next one.
void TestOperationLog::tornRecordDoesNotSwallowTheNext()
{
    QFETCH(QByteArray, before);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("operations.jsonl"));
    QFile log(path);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(before);
    log.close();
    const OperationRecord next = fillerRecord(QStringLiteral("next"), 2);
    QVERIFY(!vardeck::appendLogLine(path, vardeck::operationLine(next)));

    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // What was there stays byte for byte, even a torn piece; it is closed off, not repaired or
    // removed.
    QVERIFY(text.startsWith(before));
    // Splitting at line feeds leaves an empty last item when the text ends in one, so the newest
    // record is the item before it, at size() - 2.
    const QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines.last(), QByteArray()); // the file ends in a line break
    const std::optional<OperationRecord> back =
        vardeck::parseOperationLine(lines.at(lines.size() - 2));
    QVERIFY(back);
    QCOMPARE(back->program, next.program);
    // No empty line is put in after a whole record.
    QCOMPARE(text.count('\n'),
             before.count('\n') + (before.endsWith('\n') || before.isEmpty() ? 1 : 2));
}

void TestOperationLog::deviceKeyOfEverySpelling_data()
{
    // When this is empty, no link is made.
    QTest::addColumn<QString>("made"); // a link made in the temporary folder to "real"
    QTest::addColumn<QStringList>("spellings");
    QTest::addColumn<bool>("oneDevice");

    QTest::newRow("a path, its link, ./ and //")
        << "link" << QStringList{"%1/real", "%1/link", "%1/./real", "%1//real"} << true;
    QTest::newRow("two devices") << "" << QStringList{"%1/real", "%1/plain"} << false;
    QTest::newRow("localhost, its address and capitals")
        << "" << QStringList{"tcp://localhost:4001", "tcp://127.0.0.1:4001", "tcp://LocalHost:4001"}
        << true;
    QTest::newRow("raw and telnet to one server port")
        << "" << QStringList{"tcp://127.0.0.1:4001", "rfc2217://127.0.0.1:4001"} << true;
    QTest::newRow("two server ports")
        << "" << QStringList{"tcp://127.0.0.1:4001", "tcp://127.0.0.1:4002"} << false;
}

void TestOperationLog::deviceKeyOfEverySpelling()
{
    QFETCH(QString, made);
    QFETCH(QStringList, spellings);
    QFETCH(bool, oneDevice);
    QTemporaryDir folder;
    // The files only need to exist: ordinary empty files stand in for the devices.
    for (const char *name : {"real", "plain"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!made.isEmpty())
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("real")), folder.filePath(made)));
    QSet<QString> keys;
    for (const QString &spelling : spellings) {
        // The replacement changes the string it is called on, so it works on a copy of the
        // spelling.
        const vardeck::PortChoice port =
            vardeck::choosePort(QString(spelling).replace(QStringLiteral("%1"), folder.path()));
        QVERIFY(!port.error);
        keys << vardeck::deviceKey(port);
    }
    // A set keeps equal keys once: four spellings of one device leave a single key, and two
    // devices must leave two.
    QCOMPARE(keys.size(), oneDevice ? 1 : int(spellings.size()));
}

// Written out instead of using the QtTest macro, because the second writer's arguments must be
// caught before QtTest would take them for its own options and test names.
int main(int argc, char *argv[])
{
    if (argc == 5 && std::strcmp(argv[1], AppendMode) == 0)
        return appendLines(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           std::atoi(argv[4]));
    // Must exist before the tests run, as twoWritersNeverTearALine asks it for the path of this
    // program.
    QCoreApplication app(argc, argv);
    TestOperationLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_operationlog.moc"
