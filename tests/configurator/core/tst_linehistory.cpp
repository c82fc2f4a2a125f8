#include "linehistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

using vardeck::LineHistory;
using vardeck::LineRecord;
using vardeck::PortChoice;
using namespace Qt::StringLiterals;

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

// What someone else put where a port's record goes.
enum class Planted { SymbolicLink, HardLink, OthersFile };
Q_DECLARE_METATYPE(Planted)

class TestLineHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void recordReadBack_data();
    void recordReadBack();
    void oneLineUnderTwoNames_data();
    void oneLineUnderTwoNames();
    void sharedBetweenTwoHistories();
    void unansweredFrameReadBack();
    void recordOpenToEveryUser();
    void plantedFileNeverWritten_data();
    void plantedFileNeverWritten();
    void sharedFolderByDefault();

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

void TestLineHistory::oneLineUnderTwoNames_data()
{
    QTest::addColumn<QString>("first"); // %1: a folder of the test's own
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("other"); // another line, which shares nothing with them

    QTest::newRow("link and its target") << "%1/terminal"
                                         << "%1/ttyFake"
                                         << "tcp://127.0.0.1:4001";
    QTest::newRow("tcp and rfc2217 to one server port") << "tcp://127.0.0.1:4001"
                                                        << "rfc2217://127.0.0.1:4001"
                                                        << "tcp://127.0.0.1:4002";
}

// A frame left unanswered under one spelling of a line is waited for under the other.
void TestLineHistory::oneLineUnderTwoNames()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, other);
    const QString device = folder->filePath(QStringLiteral("ttyFake"));
    QFile touch(device);
    QVERIFY(touch.open(QIODevice::WriteOnly));
    touch.close();
    QVERIFY(QFile::link(device, folder->filePath(QStringLiteral("terminal"))));

    LineHistory history(folder->path());
    history.remember(vardeck::choosePort(first.replace(u"%1"_s, folder->path())), true,
                     std::chrono::milliseconds(monotonicMs() - 300));
    const std::optional<LineRecord> line =
        LineHistory(folder->path())
            .recall(vardeck::choosePort(second.replace(u"%1"_s, folder->path())));
    QVERIFY(line && line->unsettled && line->sinceUnanswered);
    QVERIFY(*line->sinceUnanswered >= std::chrono::milliseconds(300));
    QVERIFY(!history.recall(vardeck::choosePort(other)));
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

void TestLineHistory::unansweredFrameReadBack()
{
    const PortChoice port = vardeck::choosePort(QStringLiteral("tcp://127.0.0.1:4001"));
    LineHistory history(folder->path());
    history.remember(port, true, std::chrono::milliseconds(monotonicMs() - 300));
    const std::optional<LineRecord> line = LineHistory(folder->path()).recall(port);
    QVERIFY(line && line->unsettled && line->sinceUnanswered);
    QVERIFY(*line->sinceUnanswered >= std::chrono::milliseconds(300));
    QVERIFY(*line->sinceUnanswered < std::chrono::milliseconds(2000));
}

// Another user's program must be able to update the record, whatever this one's umask.
void TestLineHistory::recordOpenToEveryUser()
{
    const mode_t old = ::umask(077);
    LineHistory(folder->path())
        .remember(vardeck::choosePort(QStringLiteral("tcp://[::1]:1")), true);
    ::umask(old);
    const QStringList files = QDir(folder->path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(folder->filePath(files.first())).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0666));
}

void TestLineHistory::plantedFileNeverWritten_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::newRow("symbolic link in its place") << Planted::SymbolicLink;
    QTest::newRow("hard link in its place") << Planted::HardLink;
    QTest::newRow("another user's file in its place, not open to everyone") << Planted::OthersFile;
}

// In a folder every user shares, someone may put a link where the record goes, pointing at a
// file of the victim's, or a file of their own: it is neither followed, nor written, nor read.
void TestLineHistory::plantedFileNeverWritten()
{
    QFETCH(Planted, planted);
    const PortChoice port = vardeck::choosePort(QStringLiteral("tcp://127.0.0.1:4002"));
    LineHistory history(folder->path());
    history.remember(port, false);
    const QString record = folder->filePath(QDir(folder->path()).entryList(QDir::Files).first());
    QVERIFY(QFile::remove(record));
    const QString victim =
        planted == Planted::OthersFile ? record : folder->filePath(QStringLiteral("victim"));
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("precious\n");
    file.close();
    switch (planted) {
    case Planted::SymbolicLink:
        QVERIFY(QFile::link(victim, record));
        break;
    case Planted::HardLink:
        QVERIFY(::link(QFile::encodeName(victim).constData(),
                       QFile::encodeName(record).constData()) == 0);
        break;
    case Planted::OthersFile: {
        const uid_t other = ::geteuid() == 65534 ? 65533 : 65534;
        if (::chown(QFile::encodeName(record).constData(), other, other) != 0)
            QSKIP("only root can give a file to another user");
        QCOMPARE(::chmod(QFile::encodeName(record).constData(), 0644), 0);
        break;
    }
    }

    history.remember(port, true);

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("precious\n"));
    // Not kept in the file, the record is still kept in the process.
    QVERIFY(history.recall(port)->unsettled);
    // Another program does not take what was planted for a record.
    QVERIFY(!LineHistory(folder->path()).recall(port));
}

void TestLineHistory::sharedFolderByDefault()
{
    qunsetenv("VARDECK_LINE_RECORDS");
    const QString expected =
        QFileInfo(QStringLiteral("/run/lock")).isWritable()   ? QStringLiteral("/run/lock")
        : QFileInfo(QStringLiteral("/var/lock")).isWritable() ? QStringLiteral("/var/lock")
                                                              : QStringLiteral("/tmp");
    QCOMPARE(LineHistory().folder(), expected);
}

QTEST_GUILESS_MAIN(TestLineHistory)
#include "tst_linehistory.moc"
