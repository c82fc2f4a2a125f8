/*
 * Checks the notes that LineHistory keeps in a folder on how each port was left, settled or not,
 * and how long ago. remember writes a record when a port is closed and recall reads it before the
 * next use. The records live in files, so separate histories on one folder share them. The tests
 * write records by hand to reach old, future and damaged ones, and also check port names and
 * folder permissions.
 */
#include "linehistory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using vardeck::LineHistory;
using vardeck::LineRecord;
using vardeck::PortChoice;

namespace {

// Records carry the monotonic clock in milliseconds, so hand-written ones must use the same clock.
// Wall-clock time counts from another origin and would not compare.
qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

class TestLineHistory : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so no record passes from one
    // to the next.
    void init();
    void recordReadBack_data();
    void recordReadBack();
    void oneLineUnderTwoNames();
    void sharedBetweenTwoHistories();
    void folderKeptFromOthers();

private:
    // Owns the folder of the current test. Replacing the pointer destroys the old QTemporaryDir,
    // which deletes its folder and the records in it.
    std::unique_ptr<QTemporaryDir> folder;
};

void TestLineHistory::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestLineHistory::recordReadBack_data()
{
    QTest::addColumn<QByteArray>("record"); // %1: the monotonic clock now, in ms
    // Subtracted from the clock, so a negative value puts the closing in the future. With the
    // clock at 100000, -60000 writes 160000, a time that can only come from an earlier boot.
    QTest::addColumn<qint64>("closedMsAgo");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("unsettled");

    const QByteArray port = "port tcp://127.0.0.1:4001\n";
    QTest::newRow("unsettled a moment ago")
        << "unsettled 1\nclosed-ms %1\n" + port << qint64(10) << true << true;
    QTest::newRow("settled a moment ago")
        << "unsettled 0\nclosed-ms %1\n" + port << qint64(10) << true << false;
    // Whatever the terminal still sent has come and gone with the closed port.
    QTest::newRow("unsettled long ago")
        << "unsettled 1\nclosed-ms %1\n" + port << qint64(6000) << true << false;
    // The monotonic clock starts again at boot: a record from before it is of no use.
    QTest::newRow("from before the last boot")
        << "unsettled 1\nclosed-ms %1\n" + port << qint64(-60'000) << false << false;
    // A record that cannot be read says nothing good of the line.
    QTest::newRow("garbled") << QByteArray("\x01\x02garbage") << qint64(0) << true << true;
    // The flag says settled, but without a close time the record is incomplete, so the cautious
    // answer, unsettled, is expected.
    QTest::newRow("no close time") << "unsettled 0\n" + port << qint64(0) << true << true;
    QTest::newRow("flag neither 0 nor 1")
        << "unsettled yes\nclosed-ms %1\n" + port << qint64(10) << true << true;
}

void TestLineHistory::recordReadBack()
{
    QFETCH(QByteArray, record);
    QFETCH(qint64, closedMsAgo);
    QFETCH(bool, known);
    QFETCH(bool, unsettled);

    const PortChoice port = vardeck::choosePort(QStringLiteral("tcp://127.0.0.1:4001"));
    LineHistory history(folder->path());
    // Lets the history create the file under a name of its own choosing. The test then overwrites
    // whatever file it finds and need not know how names are formed.
    history.remember(port, false);
    const QStringList files = QDir(folder->path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(folder->filePath(files.first()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The close time is worked out only now, in the running test, so that the age is close to what
    // the row asks for. The garbled row has no %1 and is written unchanged.
    file.write(record.replace("%1", QByteArray::number(monotonicMs() - closedMsAgo)));
    // Closing flushes the buffered bytes; recall opens the file separately and could otherwise
    // find it empty.
    file.close();

    const std::optional<LineRecord> line = history.recall(port);
    QCOMPARE(line.has_value(), known);
    if (known)
        QCOMPARE(line->unsettled, unsettled);
}

void TestLineHistory::oneLineUnderTwoNames()
{
    // An ordinary file stands in for the device, as only its path and the link to it matter here.
    const QString device = folder->filePath(QStringLiteral("ttyFake"));
    QFile touch(device);
    QVERIFY(touch.open(QIODevice::WriteOnly));
    touch.close();
    const QString link = folder->filePath(QStringLiteral("terminal"));
    QVERIFY(QFile::link(device, link));

    LineHistory history(folder->filePath(QStringLiteral("records")));
    // Stored under the link and looked up under its target: both names must lead to one record, or
    // a line left unsettled would seem unknown under its other name.
    history.remember(vardeck::choosePort(link), true);
    const std::optional<LineRecord> line = history.recall(vardeck::choosePort(device));
    QVERIFY(line);
    QVERIFY(line->unsettled);
    QVERIFY(!history.recall(vardeck::choosePort(QStringLiteral("tcp://127.0.0.1:4001"))));
}

// Two programs, each with its history, on one port: the second learns what the first left.
void TestLineHistory::sharedBetweenTwoHistories()
{
    const PortChoice port = vardeck::choosePort(QStringLiteral("rfc2217://[::1]:2217"));
    LineHistory first(folder->path());
    // The two objects have nothing in common but the folder, so neither may rely on what it holds
    // in memory.
    LineHistory second(folder->path());
    QVERIFY(!second.recall(port));
    first.remember(port, true);
    QVERIFY(second.recall(port)->unsettled);
    second.remember(port, false);
    // The first history wrote "unsettled" itself, but the later record of the second one must win.
    const std::optional<LineRecord> line = first.recall(port);
    QVERIFY(!line->unsettled);
    QVERIFY(line->sinceClose < std::chrono::seconds(1));
}

void TestLineHistory::folderKeptFromOthers()
{
    const QString open = folder->filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkpath(open));
    // Set explicitly because the umask usually keeps mkpath from giving others write access, and
    // the test would then prove nothing.
    QVERIFY(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther));
    // Constructing the history must be enough to close the folder to others; nothing is remembered
    // here.
    const LineHistory history(open);
    QCOMPARE(history.folder(), open);
    QCOMPARE(QFileInfo(open).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

QTEST_GUILESS_MAIN(TestLineHistory)
#include "tst_linehistory.moc"
