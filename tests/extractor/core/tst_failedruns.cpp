#include "childprocess.h"
#include "dumpfixture.h"
#include "listing/listingmodel.h"
#include "output/outputkind.h"
#include "run/extractiontuning.h"

#include <QDirIterator>
#include <QLockFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using quorvel::ExtractionRequest;
using quorvel::ExtractionResult;
using quorvel::OutputKind;

namespace {

// The time goes into the names of intermediate files: 15:38:24 gives 153824.txt for standard data
// and K560Hex_153824.txt for K560. The tests spell these names out, so a change here has to reach
// them as well.
const QTime RunTime(15, 38, 24);
// Stands for the result of an earlier run. A file that still holds exactly these bytes afterwards
// was not replaced.
const QByteArray EarlierRecords = "120012340608311200AA\r\n";
// The order matters: fullDisk joins these names and compares them with the joined listing of the
// folder.
const QStringList EarlierRecordFiles{"K340Hex_End.txt", "K560Hex_End.txt"};
const QByteArray RecordLine = dumpfixture::dumpLine("AA0012340608311200AA001234") + "\r\n";
// RecordLine has its record between AA00 and 00AA, this one between FF99 at both ends. A test that
// needs K560 to find a record has to use this line.
const QByteArray K560RecordLine = dumpfixture::dumpLine("FF9912345678060831120059FF99") + "\r\n";
// A full disk: the outputs may grow to this size, a fraction of what the dump needs.
constexpr rlim_t OutputLimit = 64 << 10;
// The same 65536 bytes as OutputLimit, but here shared by everything in the folder instead of
// granted to each file.
const char SmallFileSystemOptions[] = "size=64k";
// 65536 / 8000 is a little over 8, so an output that takes nine bytes for each line of the dump
// (72000 in total) already passes the limit.
constexpr int DumpLinesBeyondLimit = 8000;

// The two ways end in different system errors: the size limit stops a single file with EFBIG, the
// small file system runs out of space as a whole. The rows therefore expect different causes in
// the message.
enum class FullDisk { FileSizeLimit, SmallFileSystem };
// What stands at an output's path before a run.
enum class Node { Pipe, CharacterDevice, Folder };
// LivingRun is played by the test process itself, which keeps the lock while the extraction runs.
enum class Holder { None, EndedProcess, LivingRun };

// Both files get the same content, so one comparison with EarlierRecords serves for either.
void writeEarlierRecordFiles(const QString &folder)
{
    for (const QString &name : EarlierRecordFiles)
        dumpfixture::writeFile(folder + '/' + name, EarlierRecords);
}

// The file closes when `file` goes out of scope, so the text has gone to the kernel before the
// caller takes its next step.
bool writeText(const char *path, const QByteArray &text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Mounts a small file system on `folder`, visible to this process only: in a mount namespace of
// its own, and in a user namespace of its own where the process is not root. Empty on success,
// otherwise why it cannot be done here.
QByteArray mountSmallFileSystem(const QString &folder)
{
    // Reads errno when it is called, so it has to be called straight after the step that failed.
    const auto failed = [](const char *step) {
        return QByteArray(step) + ": " + std::strerror(errno);
    };
    // The ids are read before unshare: inside a new user namespace they show as the overflow id
    // until the maps are written. Both namespaces are asked for in one call, because the new user
    // namespace is what gives an ordinary user the right to make a mount namespace.
    if (geteuid() != 0) {
        const QByteArray uid = QByteArray::number(geteuid());
        const QByteArray gid = QByteArray::number(getegid());
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return failed("no user and mount namespace");
        // The order is the kernel's: an unprivileged process may write gid_map only after
        // setgroups has been denied. Each map covers one id, so for user 1000 the line is "0 1000
        // 1", which makes that user root inside the namespace and able to mount.
        if (!writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map", "0 " + uid + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + gid + " 1"))
            return "cannot map the user into its namespace";
    } else if (unshare(CLONE_NEWNS) != 0) {
        // Root can unshare the mount namespace directly and needs no id maps.
        return failed("no mount namespace");
    }
    // A new mount namespace starts with the propagation settings of the old one. Where "/" is
    // shared, the tmpfs below would spread to the rest of the system without this step.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("cannot make the mounts private");
    // The mount covers whatever the folder held, so files the run should find there have to be
    // written afterwards.
    if (mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, SmallFileSystemOptions) !=
        0)
        return failed("cannot mount a tmpfs");
    // An empty text is the success value; the caller turns any other into a skip.
    return {};
}

// Leaves a lock file at `path` that names a process which has ended, as a killed run does.
bool leaveLockOfEndedProcess(const QString &path)
{
    const auto outcome = childprocess::run([&] {
        QLockFile lock(path);
        return lock.tryLock(0) ? QByteArray("locked") : QByteArray();
    });
    return outcome && outcome->output == "locked";
}

// Makes a node of the test's own in its folder; false where it cannot be made here. The device
// has the numbers of /dev/null.
bool makeNode(Node node, const QString &path)
{
    // The system calls take the name as bytes in the file system's encoding, not as a QString.
    const QByteArray name = QFile::encodeName(path);
    switch (node) {
    case Node::Pipe:
        return ::mkfifo(name.constData(), 0600) == 0;
    // Making a device node usually takes root's rights. Without them this gives false, and the
    // test is skipped, not failed.
    case Node::CharacterDevice:
        return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case Node::Folder:
        return QDir().mkdir(path);
    }
    // Reached only for a value outside the enumeration, since each enumerator returns above.
    return false;
}

// Looks at the node itself and does not follow a symbolic link. The result is 0 when nothing is
// there, which equals no real file type, so comparing the values from before and after a run also
// catches a node that has vanished.
mode_t fileTypeOf(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace

class TestFailedRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fullDisk_data();
    void fullDisk();
    void sourceChangedWhileRead_data();
    void sourceChangedWhileRead();
    void killedRunLeavesTemporariesTheNextRunRemoves_data();
    void killedRunLeavesTemporariesTheNextRunRemoves();
    void outOfMemory_data();
    void outOfMemory();
    void kernelSetRefused_data();
    void kernelSetRefused();
    void staleTemporaries_data();
    void staleTemporaries();
    void dumpWithoutData_data();
    void dumpWithoutData();
    void outputThatIsNoRegularFile_data();
    void outputThatIsNoRegularFile();

private:
    // Writes dump.hex in the current folder, the very path that request() names, so a test can
    // call the two independently.
    QString writeDump(int lines, const QByteArray &line = RecordLine);
    ExtractionRequest request(OutputKind kind, const QString &outputFolder) const;

    // Owns the folder on disk, which is deleted together with this object. m_folder is merely its
    // path and is out of date once the object is replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    quorvel::ListingModel m_listing;
};

void TestFailedRuns::initTestCase()
{
    // The check sits here because Qt Test runs none of the test functions after a skip in
    // initTestCase.
    DUMPFIXTURE_SKIP_UNLESS_KERNELS_RUN();
}

void TestFailedRuns::init()
{
    // Qt Test calls init before every data row. The new folder is made first, then the assignment
    // destroys the old object and with it the old folder and its contents.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path();
}

QString TestFailedRuns::writeDump(int lines, const QByteArray &line)
{
    // Nothing follows the repeated lines, so such a dump has no end record. Tests that expect
    // success from it, such as staleTemporaries, rely on this giving no error.
    return dumpfixture::writeFile(m_folder + "/dump.hex", line.repeated(lines));
}

ExtractionRequest TestFailedRuns::request(OutputKind kind, const QString &outputFolder) const
{
    // The values are matched to the members by position, so their order has to follow the struct.
    // Members after the time, such as damagedLinesAreErrors, keep their defaults.
    return {m_folder + "/dump.hex", kind, QStringLiteral("18"), outputFolder, RunTime};
}

void TestFailedRuns::fullDisk_data()
{
    QTest::addColumn<FullDisk>("fullDisk");
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QString>("cause");

    // Built from the same strerror text that the system reports, so the check follows the wording
    // and locale of the machine.
    const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
    QTest::newRow("file size limit, standard data")
        << FullDisk::FileSizeLimit << OutputKind::StandardData << tooLarge;
    QTest::newRow("file size limit, K340")
        << FullDisk::FileSizeLimit << OutputKind::K340 << tooLarge;
    QTest::newRow("file size limit, K560")
        << FullDisk::FileSizeLimit << OutputKind::K560 << tooLarge;
    QTest::newRow("full file system, standard data")
        << FullDisk::SmallFileSystem << OutputKind::StandardData << "磁盘空间不足";
    QTest::newRow("full file system, K340")
        << FullDisk::SmallFileSystem << OutputKind::K340 << "磁盘空间不足";
}

// The run happens in a child, which alone meets the full disk; it sends back the run's error,
// the files left in the output folder and what the earlier record file holds afterwards.
void TestFailedRuns::fullDisk()
{
    QFETCH(FullDisk, fullDisk);
    QFETCH(OutputKind, kind);
    QFETCH(QString, cause);

    // A terminal kind writes its records alone, so the dump must hold the kind's records.
    writeDump(DumpLinesBeyondLimit, kind == OutputKind::K560 ? K560RecordLine : RecordLine);
    const QString output = m_folder + "/output";
    QVERIFY(QDir(m_folder).mkdir("output"));
    const ExtractionRequest request = this->request(kind, output);
    const auto outcome = childprocess::run([&]() -> QByteArray {
        if (fullDisk == FullDisk::SmallFileSystem) {
            if (const QByteArray reason = mountSmallFileSystem(output); !reason.isEmpty())
                return "SKIP " + reason;
        }
        writeEarlierRecordFiles(output);
        if (fullDisk == FullDisk::FileSizeLimit) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = OutputLimit;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return QByteArray("cannot limit the file size: ") + std::strerror(errno);
        }
        quorvel::ListingModel listing;
        const ExtractionResult result = quorvel::runExtraction(request, listing);
        return QByteArrayList{result.ok ? "succeeded" : dumpfixture::errorText(result).toUtf8(),
                              dumpfixture::filesIn(output).join('|').toUtf8(),
                              dumpfixture::readFile(output + "/K340Hex_End.txt"),
                              QByteArray::number(listing.rowCount())}
            .join('\0');
    });
    QVERIFY(outcome);
    QVERIFY(WIFEXITED(outcome->waitStatus));
    if (outcome->output.startsWith("SKIP "))
        QSKIP(outcome->output.constData() + 5);
    const QByteArrayList report = outcome->output.split('\0');
    QCOMPARE(report.size(), 4);
    const QString error = QString::fromUtf8(report[0]);
    QVERIFY2(error.contains("写入文件"), qPrintable(error));
    QVERIFY2(error.contains(cause), qPrintable(error));
    QVERIFY2(!error.contains("Unknown error"), qPrintable(error));
    QCOMPARE(QString::fromUtf8(report[1]), EarlierRecordFiles.join('|'));
    QCOMPARE(report[2], EarlierRecords);
    QCOMPARE(report[3], "0");
}

// Five changes, two kinds and two segment sizes give 20 rows. Four of the changes alter the dump's
// size; the fifth keeps it, so there only the modification time tells.
void TestFailedRuns::sourceChangedWhileRead_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<qint64>("segmentSize");
    QTest::addColumn<std::function<void(QFile &)>>("change");

    const QList<QPair<const char *, std::function<void(QFile &)>>> changes{
        {"shrunk to half", [](QFile &dump) { dump.resize(dump.size() / 2); }},
        {"shrunk by a byte", [](QFile &dump) { dump.resize(dump.size() - 1); }},
        {"emptied", [](QFile &dump) { dump.resize(0); }},
        {"grown by a line",
         [](QFile &dump) {
             // A failing QVERIFY leaves just this lambda. The failure is recorded all the same, so
             // the test fails even though the run goes on.
             QVERIFY(dump.open(QIODevice::Append));
             dump.write(RecordLine);
             dump.close();
         }},
        {"rewritten at the same size",
         [](QFile &dump) {
             // Read before the write, which moves the time by itself.
             const QDateTime modified = dump.fileTime(QFileDevice::FileModificationTime);
             QVERIFY(dump.open(QIODevice::ReadWrite));
             dump.seek(dump.size() / 2);
             dump.write("Z");
             // The buffer has to be written out before the time is set; written at close, it would
             // set the time anew and undo the next step.
             dump.flush();
             // Two full seconds stay visible on a file system that keeps coarse times, where a
             // write right after the dump was made might show the same time.
             QVERIFY(dump.setFileTime(modified.addSecs(2), QFileDevice::FileModificationTime));
             dump.close();
         }},
    };
    for (const OutputKind kind : {OutputKind::StandardData, OutputKind::K340}) {
        for (const auto &[name, change] : changes) {
            for (const qint64 segmentSize : {qint64(0), qint64(64)}) {
                QTest::addRow("%s, %s, %s", kind == OutputKind::K340 ? "K340" : "standard data",
                              name, dumpfixture::segmentName(segmentSize).constData())
                    << kind << segmentSize << change;
            }
        }
    }
}

void TestFailedRuns::sourceChangedWhileRead()
{
    QFETCH(OutputKind, kind);
    QFETCH(qint64, segmentSize);
    QFETCH(std::function<void(QFile &)>, change);

    const QString dump = writeDump(100);
    writeEarlierRecordFiles(m_folder);
    const QString earlierIntermediate = "153824.txt";
    dumpfixture::writeFile(m_folder + '/' + earlierIntermediate, EarlierRecords);
    quorvel::RunTuning tuning;
    tuning.segmentSize = segmentSize;
    tuning.afterSourceMeasured = [&] {
        QFile file(dump);
        change(file);
    };
    const ExtractionResult result =
        quorvel::runExtraction(request(kind, m_folder), m_listing, tuning);
    QVERIFY(!result.ok);
    QVERIFY2(dumpfixture::errorText(result).contains("被改动"),
             qPrintable(dumpfixture::errorText(result)));
    QVERIFY2(dumpfixture::errorText(result).contains("dump.hex"),
             qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(m_listing.rowCount(), 0);
    QCOMPARE(dumpfixture::filesIn(m_folder),
             QStringList({earlierIntermediate, "K340Hex_End.txt", "K560Hex_End.txt", "dump.hex"}));
    for (const QString &name : EarlierRecordFiles + QStringList{earlierIntermediate})
        QCOMPARE(dumpfixture::readFile(m_folder + '/' + name), EarlierRecords);
}

// An allocation that fails while the segments are put together ends the run as a failure of its
// own, not the program, and leaves what was there before.
void TestFailedRuns::outOfMemory_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::newRow("standard data") << OutputKind::StandardData;
    QTest::newRow("K340") << OutputKind::K340;
}

void TestFailedRuns::outOfMemory()
{
    QFETCH(OutputKind, kind);

    writeDump(100);
    writeEarlierRecordFiles(m_folder);
    quorvel::RunTuning tuning;
    tuning.segmentSize = 4 * RecordLine.size();
    int segments = 0;
    tuning.observer.progress = [&](qint64, qint64) {
        if (++segments == 3)
            throw std::bad_alloc();
    };
    const ExtractionResult result =
        quorvel::runExtraction(request(kind, m_folder), m_listing, tuning);
    QVERIFY(!result.ok);
    QCOMPARE(result.errors, QList{quorvel::Failure{.kind = quorvel::FailureKind::OutOfMemory}});
    QCOMPARE(m_listing.rowCount(), 0);
    QCOMPARE(dumpfixture::filesIn(m_folder),
             QStringList({"K340Hex_End.txt", "K560Hex_End.txt", "dump.hex"}));
    for (const QString &file : EarlierRecordFiles)
        QCOMPARE(dumpfixture::readFile(m_folder + '/' + file), EarlierRecords);
}

// A run forced to a kernel set that the processor does not run is refused before it writes
// anything, with a message naming what it was given and what it could take.
void TestFailedRuns::kernelSetRefused_data()
{
    // Names are matched exactly: "SSE2" and "scalar " are refused, so neither case nor blanks are
    // smoothed over. The loop adds a row for a set just where the processor lacks it; with both
    // sets present, three rows remain.
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("unknown set") << QByteArray("mmx");
    QTest::newRow("name in upper case") << QByteArray("SSE2");
    QTest::newRow("name with a blank") << QByteArray("scalar ");
    const QList<quorvel::KernelSet> available = quorvel::availableKernelSets();
    for (const quorvel::KernelSet set : {quorvel::KernelSet::Sse2, quorvel::KernelSet::Avx2}) {
        if (!available.contains(set))
            QTest::addRow("%s, which this processor lacks",
                          quorvel::kernelSetName(set).toByteArray().constData())
                << quorvel::kernelSetName(set).toByteArray();
    }
}

void TestFailedRuns::kernelSetRefused()
{
    QFETCH(QByteArray, name);

    writeDump(100);
    writeEarlierRecordFiles(m_folder);
    const QByteArray before = qgetenv(quorvel::KernelsVariable);
    const auto restore = qScopeGuard([&] { qputenv(quorvel::KernelsVariable, before); });
    qputenv(quorvel::KernelsVariable, name);
    for (const OutputKind kind : {OutputKind::StandardData, OutputKind::K340}) {
        const ExtractionResult result = quorvel::runExtraction(request(kind, m_folder), m_listing);
        QVERIFY(!result.ok);
        QVERIFY2(dumpfixture::errorText(result).contains(quorvel::KernelsVariable),
                 qPrintable(dumpfixture::errorText(result)));
        QVERIFY2(dumpfixture::errorText(result).contains(QString::fromLatin1(name)),
                 qPrintable(dumpfixture::errorText(result)));
        QVERIFY2(dumpfixture::errorText(result).contains("scalar"),
                 qPrintable(dumpfixture::errorText(result)));
        QCOMPARE(m_listing.rowCount(), 0);
        QCOMPARE(dumpfixture::filesIn(m_folder),
                 QStringList({"K340Hex_End.txt", "K560Hex_End.txt", "dump.hex"}));
        for (const QString &file : EarlierRecordFiles)
            QCOMPARE(dumpfixture::readFile(m_folder + '/' + file), EarlierRecords);
    }
}

void TestFailedRuns::killedRunLeavesTemporariesTheNextRunRemoves_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QStringList>("outputs");

    // Standard data keeps its intermediate file as the result. K340 ends with the record file
    // alone, so its intermediate must be gone after the second run.
    QTest::newRow("standard data") << OutputKind::StandardData << QStringList{"153824.txt"};
    QTest::newRow("K340") << OutputKind::K340 << QStringList{"K340Hex_End.txt"};
}

// A run killed while it writes leaves its temporaries, named after their targets; the next run
// of the same kind removes them.
void TestFailedRuns::killedRunLeavesTemporariesTheNextRunRemoves()
{
    QFETCH(OutputKind, kind);
    QFETCH(QStringList, outputs);

    constexpr int LongRunLines = 200000;
    writeDump(LongRunLines);
    const ExtractionRequest request = this->request(kind, m_folder);
    const QString folder = m_folder;
    const auto outcome = childprocess::run([&] {
        std::atomic<bool> stop = false;
        std::thread killer([&] {
            while (!stop) {
                QDirIterator temporaries(folder, {"*.tmp"}, QDir::Files);
                while (temporaries.hasNext()) {
                    if (temporaries.nextFileInfo().size() > 0)
                        kill(getpid(), SIGKILL);
                }
                std::this_thread::yield();
            }
        });
        quorvel::ListingModel listing;
        (void)quorvel::runExtraction(request, listing);
        stop = true;
        killer.join();
        return QByteArray("the run ended before it could be killed");
    });
    QVERIFY(outcome);
    QVERIFY2(WIFSIGNALED(outcome->waitStatus), outcome->output.constData());

    const QRegularExpression temporaryName(
        R"(^(\d{6}|K340Hex_\d{6}|K340Hex_End)\.txt\.quorvel-[0-9a-z]+\.tmp(\.lock)?$)");
    QStringList leftBehind = dumpfixture::filesIn(m_folder);
    leftBehind.removeOne("dump.hex");
    QVERIFY(!leftBehind.isEmpty());
    for (const QString &name : leftBehind)
        QVERIFY2(temporaryName.match(name).hasMatch(), qPrintable(name));

    const ExtractionResult result = quorvel::runExtraction(request, m_listing);
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(dumpfixture::filesIn(m_folder), outputs + QStringList{"dump.hex"});
}

void TestFailedRuns::staleTemporaries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withTemporary");
    QTest::addColumn<Holder>("holder");
    // The run is always of kind K340. A leftover goes when its name is one K340 gives, with or
    // without a dump's name in front, and no living process holds its lock.
    QTest::addColumn<bool>("removed");

    const QString record = "K340Hex_End.txt.quorvel-1a2b3c.tmp";
    QTest::newRow("record file's, of an ended run")
        << record << true << Holder::EndedProcess << true;
    QTest::newRow("intermediate file's, of an ended run")
        << "K340Hex_101010.txt.quorvel-zz.tmp" << true << Holder::EndedProcess << true;
    QTest::newRow("without its lock file") << record << true << Holder::None << true;
    QTest::newRow("a lock file alone, of an ended run")
        << record << false << Holder::EndedProcess << true;
    QTest::newRow("held by a living run") << record << true << Holder::LivingRun << false;
    QTest::newRow("another kind's record file")
        << "K560Hex_End.txt.quorvel-1a2b3c.tmp" << true << Holder::EndedProcess << false;
    QTest::newRow("standard data's intermediate")
        << "101010.txt.quorvel-1a2b3c.tmp" << true << Holder::EndedProcess << false;
    // Ends in .tmp but lacks the ".quorvel-" part, so it is not taken for a temporary of a run.
    QTest::newRow("a file of the user's")
        << "K340Hex_End.txt.old.tmp" << true << Holder::None << false;
    // A run of several dumps puts each dump's name in front of its files.
    QTest::newRow("a several-dump run's record file, of an ended run")
        << "march_K340Hex_End.txt.quorvel-1a2b3c.tmp" << true << Holder::EndedProcess << true;
    QTest::newRow("a several-dump run's intermediate file, of an ended run")
        << "march_K340Hex_101010.txt.quorvel-zz.tmp" << true << Holder::EndedProcess << true;
    QTest::newRow("a several-dump run's, held by a living run")
        << "march_K340Hex_End.txt.quorvel-1a2b3c.tmp" << true << Holder::LivingRun << false;
    QTest::newRow("a several-dump run's of another kind")
        << "march_K560Hex_End.txt.quorvel-1a2b3c.tmp" << true << Holder::EndedProcess << false;
}

void TestFailedRuns::staleTemporaries()
{
    QFETCH(QString, name);
    QFETCH(bool, withTemporary);
    QFETCH(Holder, holder);
    QFETCH(bool, removed);

    writeDump(10);
    const QString temporary = m_folder + '/' + name;
    const QString lockPath = temporary + ".lock";
    if (withTemporary)
        dumpfixture::writeFile(temporary, "left behind");
    QLockFile living(lockPath);
    if (holder == Holder::EndedProcess)
        QVERIFY(leaveLockOfEndedProcess(lockPath));
    if (holder == Holder::LivingRun)
        QVERIFY(living.tryLock(0));
    QStringList before = dumpfixture::filesIn(m_folder);

    const ExtractionResult result =
        quorvel::runExtraction(request(OutputKind::K340, m_folder), m_listing);
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    QStringList expected = removed ? QStringList{"K340Hex_End.txt", "dump.hex"}
                                   : before + QStringList{"K340Hex_End.txt"};
    expected.sort();
    QCOMPARE(dumpfixture::filesIn(m_folder), expected);
}

void TestFailedRuns::dumpWithoutData_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QByteArray>("dump");

    // In the last dump the nine characters of ":02000000" stop just where data would begin, so the
    // line yields nothing although its count promises two bytes.
    const QList<QPair<const char *, QByteArray>> dumps{
        {"empty file", QByteArray()},
        {"end record alone", ":00000001FF\r\n"},
        {"end record without line end", ":00000001FF"},
        {"blank lines and the end record", "\r\n   \r\n:00000001FF\r\n\n"},
        {"lines too short for data", ":02000000\r\n:00000001FF\r\n"},
    };
    for (const OutputKind kind : {OutputKind::StandardData, OutputKind::K340, OutputKind::K560}) {
        const QByteArray prefix = quorvel::kindSettings(kind).filePrefix;
        // Standard data has no file prefix, which would leave the row's name starting with a
        // comma.
        const QByteArray kindName = prefix.isEmpty() ? QByteArray("standard data") : prefix;
        for (const auto &[name, dump] : dumps)
            QTest::addRow("%s, %s", kindName.constData(), name) << kind << dump;
    }
}

// A dump with no data would replace earlier results with empty ones and report success.
void TestFailedRuns::dumpWithoutData()
{
    QFETCH(OutputKind, kind);
    QFETCH(QByteArray, dump);
    writeEarlierRecordFiles(m_folder);
    const QString earlierIntermediate = m_folder + "/153824.txt";
    dumpfixture::writeFile(earlierIntermediate, EarlierRecords);
    dumpfixture::writeFile(m_folder + "/dump.hex", dump);

    const ExtractionResult result = quorvel::runExtraction(request(kind, m_folder), m_listing);
    QVERIFY(!result.ok);
    QVERIFY2(dumpfixture::errorText(result).contains(u"没有数据"),
             qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(m_listing.rowCount(), 0);
    for (const QString &name : EarlierRecordFiles + QStringList{"153824.txt"})
        QCOMPARE(dumpfixture::readFile(m_folder + '/' + name), EarlierRecords);
    QCOMPARE(dumpfixture::filesIn(m_folder),
             QStringList({"153824.txt", "K340Hex_End.txt", "K560Hex_End.txt", "dump.hex"}));
}

// Three nodes at three places give nine rows. At the path of a file the run is meant to deliver,
// the node stops the run; at the name of K560's intermediate file, which is no result, the run
// still delivers its records.
void TestFailedRuns::outputThatIsNoRegularFile_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Node>("node");
    QTest::addColumn<bool>("refused"); // false: the run goes on and warns

    const QList<QPair<const char *, Node>> nodes{
        {"a pipe", Node::Pipe}, {"a device", Node::CharacterDevice}, {"a folder", Node::Folder}};
    for (const auto &[what, node] : nodes) {
        QTest::addRow("record file, %s", what)
            << OutputKind::K340 << "K340Hex_End.txt" << node << true;
        QTest::addRow("standard data's file, %s", what)
            << OutputKind::StandardData << "153824.txt" << node << true;
        QTest::addRow("a terminal kind's intermediate name, %s", what)
            << OutputKind::K560 << "K560Hex_153824.txt" << node << false;
    }
}

// A rename over a pipe or a device would turn it into a regular file: such an output is refused
// with a message naming it, and the node stays as it was.
void TestFailedRuns::outputThatIsNoRegularFile()
{
    QFETCH(OutputKind, kind);
    QFETCH(QString, name);
    QFETCH(Node, node);
    QFETCH(bool, refused);
    const QString path = m_folder + '/' + name;
    if (!makeNode(node, path))
        QSKIP("this node cannot be made here");
    const mode_t type = fileTypeOf(path);
    dumpfixture::writeFile(m_folder + "/dump.hex",
                           K560RecordLine + RecordLine + dumpfixture::EndRecord);

    const ExtractionResult result = quorvel::runExtraction(request(kind, m_folder), m_listing);
    QCOMPARE(fileTypeOf(path), type);
    QCOMPARE(result.ok, !refused);
    const QString message =
        refused ? dumpfixture::errorText(result) : dumpfixture::warningText(result);
    QVERIFY2(message.contains(name), qPrintable(message));
    // A folder of the intermediate's name cannot be deleted, which the system's reason says.
    if (refused || node != Node::Folder)
        QVERIFY2(message.contains(u"不是普通文件"), qPrintable(message));
    QStringList files = dumpfixture::filesIn(m_folder);
    files.removeOne(name);
    const QStringList written = refused ? QStringList() : QStringList{"K560Hex_End.txt"};
    QCOMPARE(files, written + QStringList{"dump.hex"});
}

// Provides a main with a QCoreApplication, so no display is needed. The .moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFailedRuns)
#include "tst_failedruns.moc"
