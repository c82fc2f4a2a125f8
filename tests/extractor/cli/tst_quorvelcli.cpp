/*
 * Starts the built quorvel-cli as a process of its own in a temporary folder and checks what a
 * user or script gets from it: exit code, standard output, standard error and the files left
 * behind. Each test lays out its dumps, runs the program and reads the results from disk. Where
 * the window does the same work, the real Form1Window is driven as well and its record file is the
 * expected one, so the two cannot drift apart. Other tests build tiny dumps whose results can be
 * written out by hand.
 */
#include "cliprocess.h"
#include "form1window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// QUORVEL_CLI and SAMPLES have to be defined by the build as string literals, since QStringLiteral
// accepts nothing else.
const QString Cli = QStringLiteral(QUORVEL_CLI);
const QString Samples = QStringLiteral(SAMPLES);

// The program resolves relative names against workingFolder, so the tests can pass names as short
// as "out" and find the same short names in its messages.
CliRun runCli(const QStringList &arguments, const QString &workingFolder)
{
    return runProgram(Cli, arguments, workingFolder, 60'000);
}

// A file that cannot be opened gives "<missing>" instead of nothing, so that an absent file and an
// empty one do not compare equal.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the parent folders too, so "site/march.hex" needs no preparation. A failed check in here
// returns from this helper alone: the failure is recorded, but the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A dump line carrying exactly the given data characters (no checksum is checked).
QByteArray dumpOf(const QByteArrayList &dataFields)
{
    QByteArray dump;
    // The leading count is in bytes, two characters each, rounded up for an odd length:
    // "AA12345AA" has 9 characters, (9 + 1) / 2 = 5, and becomes ":05000000AA12345AA". The six
    // zeros are the address and the record type for data.
    for (const QByteArray &data : dataFields)
        dump += ':' + QByteArray::number(int((data.size() + 1) / 2), 16).rightJustified(2, '0') +
                "000000" + data + "\r\n";
    return dump;
}

// Hidden files are left out, so a lock file such as .quorvel-cli.lock does not show up. Sorting by
// name lets the tests compare with fixed lists.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The single file of a folder whose name matches `pattern` (the time-named intermediate file).
QString onlyFile(const QString &folder, const QString &pattern)
{
    // No match and several matches both give an empty text, which the caller has to check before
    // using it as a path.
    const QStringList names = QDir(folder).entryList({pattern}, QDir::Files);
    return names.size() == 1 ? QDir(folder).filePath(names.constFirst()) : QString();
}

// The texts of the window's two count labels. For standard data total is the number of lines, for
// the record kinds the number of good records, as matchesWindow() uses it.
struct WindowRun
{
    QString total;
    QString errors;
};

// One click of 读取Hex in the real window, its outputs going to `folder`.
WindowRun runWindow(const QString &dump, const QString &option, const QString &machineText,
                    const QString &folder)
{
    // The window is set up before it is shown and clicked: its outputs go to the test's folder,
    // and the file dialog is replaced by one that returns the dump at once, as nobody is there to
    // answer a real one.
    Form1Window window;
    window.setProgramFolder(folder);
    window.setSourceFileDialog([dump] { return dump; });
    // A real message box would wait for a click. Its text becomes a test failure instead; qFail
    // records that without leaving the function.
    window.setMessageBoxShower([](QMessageBox::Icon, const QString &text) {
        QTest::qFail(qPrintable("window message: " + text), __FILE__, __LINE__);
    });
    window.show();
    window.findChild<QRadioButton *>(option)->click();
    window.form().txt_Mach->setText(machineText);
    window.form().Command1->click();
    window.form().cmd_Quorvel->click();
    // The run goes on beside the window, which enables the button again once it is over.
    constexpr int RunTimeoutMs = 20000;
    // qWaitFor keeps the event loop turning, so the end of the run can reach the window. The wait
    // counts on the click having disabled the button: a button still enabled would end it at once,
    // and the labels would be read too early.
    if (!QTest::qWaitFor([&] { return window.form().cmd_Quorvel->isEnabled(); }, RunTimeoutMs))
        QTest::qFail("the window's run did not end", __FILE__, __LINE__);
    return {window.form().Label_total->text(), window.form().Label_errcount->text()};
}

// What a --csv or --rejects target is before the run: made by the test in its own folder.
enum class Target { PipeWithReader, NullDevice, FullDevice, StandardOutput, Folder, LinkToAFile };

// A character device node of the test's own making, with the numbers of /dev/null (1, 3) or
// /dev/full (1, 7); false where nodes cannot be made or opened here.
bool makeCharacterDevice(const QString &path, unsigned minor)
{
    constexpr unsigned MemoryDevices = 1;
    // Making a device node takes a privilege that ordinary users lack, so a false result is to be
    // expected and makes the caller skip its row.
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600,
                makedev(MemoryDevices, minor)) != 0)
        return false;
    // A node can be made and still refuse to open, for example on a file system mounted without
    // devices, so opening is tried as well.
    QFile probe(path);
    return probe.open(QIODevice::WriteOnly);
}

// Gives the type bits alone, without the permissions, and 0 when nothing has this name. stat
// follows symbolic links, so a link would report the type of what it points at.
mode_t fileTypeOf(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace

// Lets Target be the type of a test data column. The macro specializes a Qt template, so it stands
// outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(Target)

class QuorvelCliTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void matchesWindow_data();
    void matchesWindow();
    void severalDumps_data();
    void severalDumps();
    void exitStatus_data();
    void exitStatus();
    void csvColumns_data();
    void csvColumns();
    void rejectsFile();
    void rejectsKeepTheirLineFormat_data();
    void rejectsKeepTheirLineFormat();
    void jsonPerDump();
    void folderHeldByAnotherRun_data();
    void folderHeldByAnotherRun();
    void staleTemporariesOfSeveralDumps();
    void sideFileOnAnOddTarget_data();
    void sideFileOnAnOddTarget();
    void speaksTheLocalesLanguage_data();
    void speaksTheLocalesLanguage();

private:
    // The folder of the current row. Assigning a new one destroys the previous QTemporaryDir,
    // which removes its folder and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

// QTest knows init() by its name and calls it before every row of every test, so no row finds
// files of an earlier one.
void QuorvelCliTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Each row ties a --kind of the command line to the radio button of the same kind in the window:
// k340 to Option4, k560 to Option5 and standard to Option1.
void QuorvelCliTest::matchesWindow_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("machineText");
    QTest::addColumn<QString>("outputPattern");

    QTest::newRow("k340") << "k340-sample.hex"
                          << "k340"
                          << "Option4"
                          << "18"
                          << "K340Hex_End.txt";
    QTest::newRow("k560") << "k560-sample.hex"
                          << "k560"
                          << "Option5"
                          << "18"
                          << "K560Hex_End.txt";
    // 255 and, further down, 999 are the upper ends of the ranges of the two kinds, where a
    // different limit in one of the programs would show.
    QTest::newRow("k340, the largest number") << "k340-sample.hex"
                                              << "k340"
                                              << "Option4"
                                              << "255"
                                              << "K340Hex_End.txt";
    QTest::newRow("k560, the largest number") << "k560-sample.hex"
                                              << "k560"
                                              << "Option5"
                                              << "999"
                                              << "K560Hex_End.txt";
    // The number is given as text with leading zeros; both programs have to make the same prefix
    // of it.
    QTest::newRow("k560, leading zeros") << "k560-sample.hex"
                                         << "k560"
                                         << "Option5"
                                         << "007"
                                         << "K560Hex_End.txt";
    // Standard data puts no machine number anywhere: the command line takes none.
    QTest::newRow("standard") << "k340-sample.hex"
                              << "standard"
                              << "Option1" << QString() << "[0-9][0-9][0-9][0-9][0-9][0-9].txt";
}

void QuorvelCliTest::matchesWindow()
{
    QFETCH(QString, sample);
    QFETCH(QString, kind);
    QFETCH(QString, option);
    QFETCH(QString, machineText);
    QFETCH(QString, outputPattern);
    const QString dump = Samples + u'/' + sample;
    // Both folders must exist beforehand: the command line refuses a -o folder that does not.
    QDir().mkpath(path("window"));
    QDir().mkpath(path("cli"));

    // A null text marks the row that gives no --machine. The window's box is still filled, with
    // 18, because it always holds some text here.
    const WindowRun window =
        runWindow(dump, option, machineText.isNull() ? "18" : machineText, path("window"));
    const QStringList machine =
        machineText.isNull() ? QStringList() : QStringList{"--machine", machineText};
    const CliRun cli = runCli(
        QStringList{"--kind", kind} + machine + QStringList{"-o", path("cli"), dump}, path("."));
    // Standard error has to be empty too, since a warning leaves the exit code at 0.
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(cli.err, QString());

    const QString windowFile = onlyFile(path("window"), outputPattern);
    const QString cliFile = onlyFile(path("cli"), outputPattern);
    // Needed before the contents are compared: two empty paths would both read as "<missing>" and
    // pass as equal.
    QVERIFY(!windowFile.isEmpty() && !cliFile.isEmpty());
    QCOMPARE(contentsOf(cliFile), contentsOf(windowFile));
    // Only the numbers of files are compared. The standard data file is named after the time,
    // which can differ between the two runs.
    QCOMPARE(filesIn(path("cli")).size(), filesIn(path("window")).size());
    // Standard data has no records, so its summary gives lines alone. Both sample dumps have 42
    // lines, and the other counts come from the window's labels.
    const QString counts = kind == u"standard"
                               ? QStringLiteral(": %1 lines -> ").arg(window.total)
                               : QStringLiteral(": 42 lines, %1 good records, %2 bad records -> ")
                                     .arg(window.total, window.errors);
    QCOMPARE(cli.out,
             QDir::toNativeSeparators(dump) + counts + QDir::toNativeSeparators(cliFile) + u'\n');
}

// The dump names are relative to the row's folder and keep their subfolder, because the rows turn
// on which folder a dump lies in.
void QuorvelCliTest::severalDumps_data()
{
    QTest::addColumn<QStringList>("dumps");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("written"); // in out/
    QTest::addColumn<QString>("refusal");

    // With more than one dump each output name starts with the dump's name up to its last dot, so
    // april.v2.hex gives april.v2. The expected names are in sorted order, not in that of the
    // dumps.
    QTest::newRow("two dumps, names carry the dump")
        << QStringList{"site/march.hex", "site/april.v2.hex"} << QStringList{"-o", "out"} << 0
        << QStringList{"april.v2_K340Hex_End.txt", "march_K340Hex_End.txt"} << QString();
    // The clash names the file the user would get, and how to keep the folders apart.
    QTest::newRow("same name from two folders")
        << QStringList{"a/march.hex", "b/march.hex"} << QStringList{"-o", "out"} << 1
        << QStringList()
        << "would both write out/march_K340Hex_End.txt; nothing written. Run each folder on its "
           "own with -o, or give --prefix-folder to start each name with its dump's folder "
           "(a_march_K340Hex_End.txt, b_march_K340Hex_End.txt)";
    // The output name depends on the time here, so the row looks only for the hint in the message.
    QTest::newRow("same name from two folders, standard data")
        << QStringList{"a/march.hex", "b/march.hex"}
        << QStringList{"--kind", "standard", "-o", "out"} << 1 << QStringList()
        << "--prefix-folder";
    QTest::newRow("--prefix-folder keeps two folders apart")
        << QStringList{"a/march.hex", "b/march.hex"} << QStringList{"-o", "out", "--prefix-folder"}
        << 0 << QStringList{"a_march_K340Hex_End.txt", "b_march_K340Hex_End.txt"} << QString();
    // The line break right after "nothing written" shows that no hint follows: a folder prefix
    // could not tell a dump from itself.
    QTest::newRow("same dump twice")
        << QStringList{"a/march.hex", "a/march.hex"} << QStringList{"-o", "out"} << 1
        << QStringList() << "would both write out/march_K340Hex_End.txt; nothing written\n";
    // The second dump already has the name that the first one's record file would get. The two
    // files listed are the dumps themselves, left in place.
    QTest::newRow("output would replace a dump")
        << QStringList{"out/march.hex", "out/march_K340Hex_End.txt"} << QStringList{"-o", "out"}
        << 1 << QStringList{"march.hex", "march_K340Hex_End.txt"} << "would be replaced";
    QTest::newRow("csv would replace a record file")
        << QStringList{"a/march.hex", "a/april.hex"}
        << QStringList{"-o", "out", "--csv", "out/march_K340Hex_End.txt"} << 1 << QStringList()
        << "would both write";
}

void QuorvelCliTest::severalDumps()
{
    QFETCH(QStringList, dumps);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, written);
    QFETCH(QString, refusal);
    // Every dump gets the same bytes, so one run of the window is enough to check all the record
    // files.
    const QByteArray sample = contentsOf(Samples + "/k340-sample.hex");
    for (const QString &dump : dumps)
        writeFile(path(dump), sample);
    QDir().mkpath(path("out"));

    const CliRun cli = runCli(arguments + dumps, m_dir->path());
    QCOMPARE(cli.exitCode, exitCode);
    // Checked for refusals as well: the clash has to be found before the first file is written,
    // not halfway through.
    QCOMPARE(filesIn(path("out")), written);
    // An empty text is contained in any other, so rows without a refusal pass here.
    QVERIFY2(cli.err.contains(refusal), qPrintable(cli.err));
    if (exitCode == 0) {
        QDir().mkpath(path("window"));
        // No row that succeeds gives --machine, so the window gets 18, the command line's default.
        runWindow(path(dumps.constFirst()), "Option4", "18", path("window"));
        for (const QString &name : written)
            QCOMPARE(contentsOf(path("out/" + name)), contentsOf(path("window/K340Hex_End.txt")));
        QCOMPARE(cli.out.count(u'\n'), dumps.size());
    }
}

// The exit codes tell three outcomes apart: 0 when the run did its work, with or without warnings,
// 1 when a dump or the run failed, and 2 when the command line itself was refused.
void QuorvelCliTest::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("errorText");

    const QString good = Samples + "/k340-sample.hex";
    QTest::newRow("every dump done")
        << QStringList{good} << 0 << QStringList{"K340Hex_End.txt"} << QString();
    // The name carries the dump because two were given, although only one of them succeeds. A
    // single dump gives plain K340Hex_End.txt, as in the row before.
    QTest::newRow("missing dump, the other still done")
        << QStringList{"missing.hex", good} << 1 << QStringList{"k340-sample_K340Hex_End.txt"}
        << "missing.hex: ";
    // Characters are counted from 1 with the colon as the first, so characters 2 and 3 of
    // ":G0000000" are "G0".
    QTest::newRow("malformed dump, the other still done")
        << QStringList{"bad.hex", good} << 1 << QStringList{"k340-sample_K340Hex_End.txt"}
        << "bad.hex: Characters 2 and 3 of line 2 are not two hexadecimal digits";
    QTest::newRow("a damaged line warns, the files still written")
        << QStringList{"damaged.hex"} << 0 << QStringList{"K340Hex_End.txt"}
        << "on 1 of its lines (line 1); its data may be damaged. The results were saved";
    // --strict turns the warning of the row before into a failure of that one dump; the dump after
    // it is still extracted.
    QTest::newRow("--strict refuses a damaged dump")
        << QStringList{"--strict", "damaged.hex", good} << 1
        << QStringList{"k340-sample_K340Hex_End.txt"}
        << "damaged.hex: The source file damaged.hex has a wrong checksum or byte count";
    QTest::newRow("an empty dump is refused")
        << QStringList{"empty.hex", good} << 1 << QStringList{"k340-sample_K340Hex_End.txt"}
        << "empty.hex holds no data";
    // The one line in this dump is well formed, so it is the lack of data that is refused.
    QTest::newRow("--strict refuses an end record alone")
        << QStringList{"--strict", "end-only.hex"} << 1 << QStringList() << "holds no data";
    QTest::newRow("a dump without its end record warns")
        << QStringList{"cut.hex"} << 0 << QStringList{"K340Hex_End.txt"} << "has no end record";
    QTest::newRow("--strict refuses a dump without its end record")
        << QStringList{"--strict", "cut.hex"} << 1 << QStringList() << "has no end record";
    // A K560 dump read as K340: data, but not one record.
    const QString k560 = Samples + "/k560-sample.hex";
    QTest::newRow("a dump without records warns and writes no record file")
        << QStringList{k560} << 0 << QStringList()
        << "No records were found in the source file " + k560 +
               ": was the right kind chosen? No record file was written.";
    // The row gives its own -o, so "out" stays empty, and exitStatus() checks that the file in
    // "earlier" kept its text.
    QTest::newRow("a dump without records keeps the earlier record file")
        << QStringList{"-o", "earlier", k560} << 0 << QStringList()
        << "The earlier record file " + QDir::toNativeSeparators("earlier/K340Hex_End.txt") +
               " is kept as it was.";
    QTest::newRow("--strict refuses a dump without records")
        << QStringList{"--strict", "-o", "earlier", k560} << 1 << QStringList()
        << "was the right kind chosen? Reading stopped. The earlier record file";
    QTest::newRow("a K340 dump read as K560 has no records")
        << QStringList{"--kind", "k560", good} << 0 << QStringList()
        << "No records were found in the source file " + good + ": was the right kind chosen?";
    QTest::newRow("output folder missing")
        << QStringList{"-o", "nowhere", good} << 1 << QStringList() << "nowhere";
    // From here on the command line is at fault: the exit code is 2 and no file is written.
    QTest::newRow("no dump") << QStringList{"--kind", "k340"} << 2 << QStringList() << "no dump";
    QTest::newRow("unknown option") << QStringList{"--fast", good} << 2 << QStringList() << "fast";
    QTest::newRow("unknown kind") << QStringList{"--kind", "k999", good} << 2 << QStringList()
                                  << "k999";
    QTest::newRow("csv without records")
        << QStringList{"--kind", "standard", "--csv", "a.csv", good} << 2 << QStringList()
        << "--csv";
    QTest::newRow("century out of range") << QStringList{"--century", "100", "--csv", "a.csv", good}
                                          << 2 << QStringList() << "--century";
    // A sign is refused even though 19 itself is in range: only digits count.
    QTest::newRow("century with a sign") << QStringList{"--century", "+19", "--csv", "a.csv", good}
                                         << 2 << QStringList() << "--century";
    // The window reads its machine number box leniently; a script's value must be exact.
    const auto refusedMachine = [&](const char *name, const QString &kind, const QString &text,
                                    const QString &accepted) {
        // The expected text is just the start of the message, so one range text can serve all the
        // refused values of a kind.
        QTest::newRow(name) << QStringList{"--kind", kind, "--machine", text, good} << 2
                            << QStringList() << accepted;
    };
    const QString k340Range = "--machine for k340 is a whole number from 0 to 255";
    refusedMachine("machine not a number", "k340", "abc", k340Range);
    refusedMachine("machine empty", "k340", "", k340Range);
    // The first value past the range, whose end is 255.
    refusedMachine("machine above a byte", "k340", "256", k340Range);
    // Number parsers that accept fractions read this as 10, which would be in range.
    refusedMachine("machine with an exponent", "k340", "1e1", k340Range);
    // Too large for a 32-bit integer; it has to be refused and not wrap round to some smaller
    // number.
    refusedMachine("machine far too large", "k340", "99999999999", k340Range);
    refusedMachine("machine with a fraction", "k340", "254.5", k340Range);
    refusedMachine("machine with blanks", "k340", " 18", k340Range);
    // Standing right after --machine, "-1" is taken as its value and gets the message about the
    // range, unlike the bare "-5" in the last row.
    refusedMachine("machine negative", "k340", "-1", k340Range);
    refusedMachine("machine beyond three digits", "k560", "1000",
                   "--machine for k560 is a whole number from 0 to 999");
    refusedMachine("machine with standard data", "standard", "18", "--kind k340 or k560");
    QTest::newRow("machine given twice") << QStringList{"--machine", "18", "--machine", "19", good}
                                         << 2 << QStringList() << "--machine is given 2 times";
    // Dumps of several terminals take one number each, in their order, each checked as a
    // single one is.
    const QString k340List = k340Range + ", or a list of one per dump separated by commas alone "
                                         "such as 12,13,14, not ";
    // cut.hex and damaged.hex are written by exitStatus() before the program starts. Three dumps
    // let a list of three entries fail by a wrong entry and not by its length.
    const QStringList three{good, "cut.hex", "damaged.hex"};
    QTest::newRow("machine list, one number per dump")
        << QStringList{"--machine", "12,13", good, "cut.hex"} << 0
        << QStringList{"cut_K340Hex_End.txt", "k340-sample_K340Hex_End.txt"} << "has no end record";
    QTest::newRow("machine list shorter than the dumps")
        << QStringList{"--machine", "12,13"} + three << 2 << QStringList()
        << "--machine \"12,13\" has 2 numbers, but a list has one per dump, in their order "
           "(dumps given: 3); or give one number for every dump";
    QTest::newRow("machine list longer than the dumps")
        << QStringList{"--machine", "12,13,14", good, "cut.hex"} << 2 << QStringList()
        << "(dumps given: 2)";
    // Empty entries are kept when the list is split, so "12,,13" has three numbers, of which the
    // second is empty.
    QTest::newRow("machine list with an empty number")
        << QStringList{"--machine", "12,,13"} + three << 2 << QStringList()
        << k340List + "\"12,,13\" (number 2 is \"\")";
    // The comma at the end opens a third, empty entry. That entry is reported, not the mismatch of
    // three numbers with two dumps.
    QTest::newRow("machine list ending in a comma")
        << QStringList{"--machine", "12,13,", good, "cut.hex"} << 2 << QStringList()
        << k340List + "\"12,13,\" (number 3 is \"\")";
    QTest::newRow("machine list with a number above a byte")
        << QStringList{"--machine", "12,256,13"} + three << 2 << QStringList()
        << k340List + "\"12,256,13\" (number 2 is \"256\")";
    QTest::newRow("machine list beyond three digits")
        << QStringList{"--kind", "k560", "--machine", "999,1000", good, "cut.hex"} << 2
        << QStringList()
        << "--machine for k560 is a whole number from 0 to 999, or a list of one per dump "
           "separated by commas alone such as 12,13,14, not \"999,1000\" (number 2 is \"1000\")";
    // Entries are not trimmed; the quotes in the message make the blank in " 13" visible.
    QTest::newRow("machine list with blanks")
        << QStringList{"--machine", "12, 13", good, "cut.hex"} << 2 << QStringList()
        << k340List + "\"12, 13\" (number 2 is \" 13\")";
    QTest::newRow("machine list with standard data")
        << QStringList{"--kind", "standard", "--machine", "12,13", good, "cut.hex"} << 2
        << QStringList() << "--kind k340 or k560";
    QTest::newRow("machine list split over two options")
        << QStringList{"--machine", "12", "--machine", "13", good, "cut.hex"} << 2 << QStringList()
        << "--machine is given 2 times (\"12\", \"13\"); give it once, with one number for "
           "every dump or a list of one per dump such as 12,13";
    // The short form -o is reported under its long name --output.
    QTest::newRow("output folder given twice") << QStringList{"-o", "out", "-o", "out", good} << 2
                                               << QStringList() << "--output is given 2 times";
    QTest::newRow("a negative number for a dump")
        << QStringList{"-5", good} << 2 << QStringList() << "\"-5\" is a negative number";
}

void QuorvelCliTest::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, written);
    QFETCH(QString, errorText);
    // All dumps are made for every row, whether it uses them or not. For cut.hex, 13 bytes are
    // taken off the sample: the 11 characters of its end record ":00000001FF" and the line break
    // of two.
    writeFile(path("bad.hex"), ":10000000AA00\r\n:G0000000\r\n");
    // The first line's checksum is one off.
    writeFile(path("damaged.hex"),
              ":10000000AA0012340608311200AA00123406083181\r\n:00000001FF\r\n");
    writeFile(path("empty.hex"), QByteArray());
    // A transfer that stopped after a whole line.
    writeFile(path("cut.hex"), contentsOf(Samples + "/k340-sample.hex").chopped(13));
    writeFile(path("end-only.hex"), ":00000001FF\r\n");
    QDir().mkpath(path("out"));
    QDir().mkpath(path("earlier"));
    writeFile(path("earlier/K340Hex_End.txt"), "earlier\r\n");
    // Rows that name no folder get "-o out". Each prepend goes to the front, so the value is added
    // first and the option after it.
    if (!arguments.contains("-o"))
        arguments.prepend("out"), arguments.prepend("-o");

    const CliRun cli = runCli(arguments, m_dir->path());
    QCOMPARE(cli.exitCode, exitCode);
    QCOMPARE(filesIn(path("out")), written);
    // Checked after every row: none of these runs may touch the earlier record file, not even
    // those pointed at its folder.
    QCOMPARE(contentsOf(path("earlier/K340Hex_End.txt")), QByteArray("earlier\r\n"));
    // A row without an expected text demands that nothing at all is said on standard error.
    if (errorText.isEmpty())
        QCOMPARE(cli.err, QString());
    else
        QVERIFY2(cli.err.contains(errorText), qPrintable(cli.err));
    // A summary points at a record file only where this run wrote one.
    for (const QString &line : cli.out.split(u'\n', Qt::SkipEmptyParts)) {
        // The last arrow is taken because the dump's path comes before it and could hold one
        // itself; the 4 below is the length of " -> ". Lines without an arrow name no file and are
        // passed over.
        const qsizetype arrow = line.lastIndexOf(QStringLiteral(" -> "));
        if (arrow >= 0)
            QVERIFY2(written.contains(QFileInfo(line.sliced(arrow + 4)).fileName()),
                     qPrintable(line));
    }
}

void QuorvelCliTest::csvColumns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArrayList>("dataFields");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QByteArray>("rows"); // after the header

    // The first record reads as 001234, then 06-02-31 and 12:00. Its day lies within 01 to 31, so
    // it is good, while date_exists says no. The AA in the middle closes this record and opens the
    // next one. Machine 18 is written as hexadecimal 12 for k340 and as 018 for k560.
    QTest::newRow("K340, a 31st of February passes the check but does not exist")
        << "k340" << QByteArrayList{"AA0012340602311200AA0012350802291201AA"} << QStringList()
        << QByteArray("dump.hex,1,12,001234,2006-02-31T12:00,no\r\n"
                      "dump.hex,1,12,001235,2008-02-29T12:01,yes\r\n");
    QTest::newRow("K340, record joined across lines")
        << "k340" << QByteArrayList{"AA00123406", "12311200AA"} << QStringList()
        << QByteArray("dump.hex,2,12,001234,2006-12-31T12:00,yes\r\n");
    // Between the FF99 marks are eight characters of identifier and twelve digits of date and time
    // down to the second. A day 00 is let through as a record, and only date_exists tells that
    // there is no such day.
    QTest::newRow("K560 with seconds, a day 00")
        << "k560" << QByteArrayList{"FF9912345678060831120059FF9912345679060800235959FF99"}
        << QStringList()
        << QByteArray("dump.hex,1,018,12345678,2006-08-31T12:00:59,yes\r\n"
                      "dump.hex,1,018,12345679,2006-08-00T23:59:59,no\r\n");
    // The century goes in front of the two digits of the year: 19 and 00 give 1900, which is
    // divisible by 100 but not by 400. The next row leaves the default 20, and 2000 is a leap
    // year.
    QTest::newRow("century 19: 1900 is no leap year")
        << "k340" << QByteArrayList{"AA0012340002291200AA"} << QStringList{"--century", "19"}
        << QByteArray("dump.hex,1,12,001234,1900-02-29T12:00,no\r\n");
    QTest::newRow("century 20: 2000 is a leap year")
        << "k340" << QByteArrayList{"AA0012340002291200AA"} << QStringList()
        << QByteArray("dump.hex,1,12,001234,2000-02-29T12:00,yes\r\n");
    // The apostrophe put before the "=" keeps a spreadsheet from taking the identifier for a
    // formula. The quotes are there because of the comma, which would otherwise start a new
    // column.
    QTest::newRow("K560 identifier that a spreadsheet would run")
        << "k560" << QByteArrayList{"FF99=1,34567060831120059FF99"} << QStringList()
        << QByteArray("dump.hex,1,018,\"'=1,34567\",2006-08-31T12:00:59,yes\r\n");
}

void QuorvelCliTest::csvColumns()
{
    QFETCH(QString, kind);
    QFETCH(QByteArrayList, dataFields);
    QFETCH(QStringList, extra);
    QFETCH(QByteArray, rows);
    writeFile(path("dump.hex"), dumpOf(dataFields));

    const CliRun cli = runCli(QStringList{"--kind", kind, "--csv", "records.csv"} + extra +
                                  QStringList{"dump.hex"},
                              m_dir->path());
    // dumpOf() writes no end record. That brings a warning at most and does not change the exit
    // code, so standard error is not compared.
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(contentsOf(path("records.csv")),
             "dump,line,machine,id,datetime,date_exists\r\n" + rows);
    const QString recordFile = kind == u"k340" ? "K340Hex_End.txt" : "K560Hex_End.txt";
    // Without -o the record file lands beside the dump. It has to hold one line for each row of
    // the CSV.
    QCOMPARE(contentsOf(path(recordFile)).count("\r\n"), rows.count("\r\n"));
}

void QuorvelCliTest::rejectsFile()
{
    writeFile(path("dump.hex"), dumpOf({"AA0012340613311200AA0012350608311201AA", "FFFF",
                                        "AA00123406", "08312400AA12345AA"}));
    const CliRun cli = runCli({"--rejects", "rejects.txt", "dump.hex"}, m_dir->path());
    QCOMPARE(cli.exitCode, 0);
    // A reject shows the machine prefix 12 and then the record up to and including its closing AA,
    // without the opening one: 12, 12345 and AA give "1212345AA". Joined records count for the
    // line where they end.
    QCOMPARE(contentsOf(path("rejects.txt")), QByteArray("dump.hex:1: 120012340613311200AA\r\n"
                                                         "dump.hex:4: 120012340608312400AA\r\n"
                                                         "dump.hex:4: 1212345AA\r\n"));
    QCOMPARE(cli.out, QStringLiteral("dump.hex: 4 lines, 1 good records, 3 bad records -> ") +
                          QDir::toNativeSeparators(path("K340Hex_End.txt")) + u'\n');
}

// Each reject is one line that starts with the dump's name, so a line break in a name would tear
// the line apart. Such characters are written as escapes, and a backslash is doubled so that it
// cannot be mistaken for the start of one.
void QuorvelCliTest::rejectsKeepTheirLineFormat_data()
{
    QTest::addColumn<QString>("dump");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<QStringList>("options");

    // Each dump's rejects, and the merged ones that are written once the last dump is read.
    for (const auto &[way, options] :
         {std::pair{"", QStringList{}}, std::pair{", merged", QStringList{"--merge"}}}) {
        // Becomes part of the row's title, because every name is tried twice, with and without
        // --merge.
        const QByteArray suffix = way;
        QTest::newRow("a line break" + suffix)
            << "two\nlines.hex" << QByteArray("two\\x0alines.hex") << options;
        QTest::newRow("a carriage return" + suffix)
            << "cr\r.hex" << QByteArray("cr\\x0d.hex") << options;
        QTest::newRow("a backslash" + suffix)
            << "back\\slash.hex" << QByteArray("back\\\\slash.hex") << options;
        QTest::newRow("Chinese kept" + suffix)
            << "三月.hex" << QString("三月.hex").toUtf8() << options;
    }
}

void QuorvelCliTest::rejectsKeepTheirLineFormat()
{
    QFETCH(QString, dump);
    QFETCH(QByteArray, shown);
    QFETCH(QStringList, options);
    // One record that is too short is enough to get a reject line. The end record is added by
    // hand, as dumpOf() writes none.
    writeFile(path(dump), dumpOf({"AA12345AA"}) + ":00000001FF\r\n");
    const CliRun cli =
        runCli(options + QStringList{"--rejects", "rejects.txt", dump}, m_dir->path());
    QCOMPARE(cli.exitCode, 0);
    QCOMPARE(contentsOf(path("rejects.txt")), shown + ":1: 1212345AA\r\n");
}

void QuorvelCliTest::jsonPerDump()
{
    const QString good = Samples + "/k560-sample.hex";
    // The list gives 18 to the sample and 9 to the missing dump. The different numbers show that
    // each object reports the number of its own dump.
    const CliRun cli = runCli(
        {"--json", "--kind", "k560", "--machine", "18,9", "-o", m_dir->path(), good, "missing.hex"},
        m_dir->path());
    QCOMPARE(cli.exitCode, 1);
    const QStringList lines = cli.out.split(u'\n', Qt::SkipEmptyParts);
    // Has to hold before the lines are indexed below. Each dump gets one JSON object on a line of
    // its own, the failed one included.
    QCOMPARE(lines.size(), 2);
    const QJsonObject done = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    QCOMPARE(done.value("dump").toString(), QDir::toNativeSeparators(good));
    QCOMPARE(done.value("ok").toBool(), true);
    // machine is the number itself, while machinePrefix is the text put before the records, filled
    // up to three digits for k560.
    QCOMPARE(done.value("machine").toInt(), 18);
    QCOMPARE(done.value("machinePrefix").toString(), "018");
    QCOMPARE(done.value("lines").toInt(), 42);
    QCOMPARE(done.value("goodRecords").toInt(), 50);
    QCOMPARE(done.value("badRecords").toInt(), 4);
    // Each bad record with its line and why it failed.
    const QJsonArray rejects = done.value("rejects").toArray();
    QCOMPARE(rejects.size(), 4);
    for (const QJsonValue &each : rejects) {
        const QJsonObject reject = each.toObject();
        // A missing or mistyped member reads as 0 or as an empty text, so these checks also prove
        // that the members are there.
        QVERIFY(reject.value("line").toInteger() > 0);
        QVERIFY(!reject.value("record").toString().isEmpty());
        QVERIFY(!reject.value("reason").toString().isEmpty());
    }
    // The record is the prefix 018, the identifier 71749205 and the digits 56 13 20 20 21 39, in
    // which 13 stands in the place of the month.
    const QJsonObject first{{"line", 2},
                            {"record", "01871749205561320202139"},
                            {"reason", "month 13 is not between 01 and 12"}};
    QCOMPARE(rejects.first().toObject(), first);
    // The name carries the dump although the other dump fails, since two were given.
    QCOMPARE(done.value("output").toString(),
             QDir::toNativeSeparators(path("k560-sample_K560Hex_End.txt")));
    const QJsonObject failed = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    QCOMPARE(failed.value("dump").toString(), "missing.hex");
    QCOMPARE(failed.value("ok").toBool(), false);
    // A dump that could not be read still reports the machine number meant for it.
    QCOMPARE(failed.value("machine").toInt(), 9);
    QCOMPARE(failed.value("machinePrefix").toString(), "009");
    QVERIFY(failed.value("error").toString().contains("missing.hex"));
}

// The rows cover the places a run writes to: the -o folder, the dump's own folder when no -o is
// given, and the folder of a CSV that lies elsewhere.
void QuorvelCliTest::folderHeldByAnotherRun_data()
{
    QTest::addColumn<QString>("heldFolder");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("the output folder") << "out" << QStringList{"-o", "out"};
    QTest::newRow("the dump's folder") << "site" << QStringList();
    QTest::newRow("the CSV's folder")
        << "sheets" << QStringList{"-o", "out", "--csv", "sheets/a.csv"};
}

// Two runs on the same outputs at once could leave one's record file beside the other's CSV:
// the second waits for the folder, then gives up saying who holds it.
void QuorvelCliTest::folderHeldByAnotherRun()
{
    QFETCH(QString, heldFolder);
    QFETCH(QStringList, arguments);
    for (const char *folder : {"out", "site", "sheets"})
        QDir().mkpath(path(folder));
    writeFile(path("site/march.hex"), contentsOf(Samples + "/k340-sample.hex"));
    // The dump itself lies in "site", so its listing is taken beforehand and not assumed to be
    // empty.
    const QStringList before = filesIn(path("site"));
    // The test's process plays the other run by holding the lock file under the name the program
    // uses. QLockFile stores the process id of its holder, which is how the message can name this
    // process.
    QLockFile otherRun(path(heldFolder + "/.quorvel-cli.lock"));
    QVERIFY(otherRun.tryLock(0));

    // One second of waiting keeps the row short, as the lock is not released until the program has
    // given up.
    const QStringList command =
        QStringList{"--lock-wait", "1"} + arguments + QStringList{"site/march.hex"};
    CliRun cli = runCli(command, m_dir->path());
    QCOMPARE(cli.exitCode, 1);
    QVERIFY2(cli.err.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())),
             qPrintable(cli.err));
    // The message gives the folder's canonical path, which differs from the test's own when the
    // temporary folder is reached through a symbolic link.
    QVERIFY2(
        cli.err.contains(QDir::toNativeSeparators(QFileInfo(path(heldFolder)).canonicalFilePath())),
        qPrintable(cli.err));
    // None of the three folders may have changed, not only the one that was held: a run that gets
    // no lock writes nothing.
    QCOMPARE(filesIn(path("out")), QStringList());
    QCOMPARE(filesIn(path("site")), before);
    QCOMPARE(filesIn(path("sheets")), QStringList());

    // The same command succeeds once the lock is gone, which shows that the lock alone stopped it.
    otherRun.unlock();
    cli = runCli(command, m_dir->path());
    QCOMPARE(cli.exitCode, 0);
}

// A run of several dumps removes what killed runs left of its outputs in each output folder
// once, before its dumps start, and leaves what a living run (the window's) holds.
void QuorvelCliTest::staleTemporariesOfSeveralDumps()
{
    const QByteArray sample = contentsOf(Samples + "/k340-sample.hex");
    for (const char *dump : {"site/a.hex", "site/b.hex", "site/c.hex"})
        writeFile(path(dump), sample);
    // Both names follow the pattern of the temporary files, an output name with a ".quorvel-" part
    // and ".tmp". They differ in one thing: only the second has a lock beside it that a live
    // process holds.
    const QString stale = path("out/b_K340Hex_End.txt.quorvel-1a2b3c.tmp");
    const QString held = path("out/c_K340Hex_End.txt.quorvel-zz.tmp");
    for (const QString &temporary : {stale, held})
        writeFile(temporary, "left behind");
    QLockFile living(held + ".lock");
    QVERIFY(living.tryLock(0));

    const CliRun cli =
        runCli({"-o", "out", "site/a.hex", "site/b.hex", "site/c.hex"}, m_dir->path());
    QCOMPARE(cli.exitCode, 0);
    // Hidden files are listed too, so the run's own lock file would show if it were left behind.
    // The temporary of b is gone, that of c stays with its lock, and the record file of c is
    // written all the same.
    QCOMPARE(
        QDir(path("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList{"a_K340Hex_End.txt", "b_K340Hex_End.txt", "c_K340Hex_End.txt",
                     "c_K340Hex_End.txt.quorvel-zz.tmp", "c_K340Hex_End.txt.quorvel-zz.tmp.lock"}));
}

void QuorvelCliTest::sideFileOnAnOddTarget_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<Target>("target");
    QTest::addColumn<int>("exitCode");

    // Both options are tried on every target and must behave alike. Only the full device and the
    // folder make the run fail.
    for (const char *option : {"--csv", "--rejects"}) {
        QTest::addRow("%s, a pipe with a reader", option) << option << Target::PipeWithReader << 0;
        QTest::addRow("%s, a null device", option) << option << Target::NullDevice << 0;
        QTest::addRow("%s, a full device", option) << option << Target::FullDevice << 1;
        QTest::addRow("%s, standard output", option) << option << Target::StandardOutput << 0;
        QTest::addRow("%s, a folder", option) << option << Target::Folder << 1;
        QTest::addRow("%s, a symbolic link to a file", option)
            << option << Target::LinkToAFile << 0;
    }
}

// A save-and-rename would turn a pipe or a device into a regular file: they are written into,
// with their errors reported, and a folder is refused. A symbolic link stays a link, and the file
// it points at is replaced.
void QuorvelCliTest::sideFileOnAnOddTarget()
{
    QFETCH(QString, option);
    QFETCH(Target, target);
    QFETCH(int, exitCode);
    const QString dump = Samples + "/k340-sample.hex";
    QDir().mkpath(path("out"));
    // A first run into a regular file supplies the expected bytes. Its summary is used too: the
    // second run writes the same record file and so has to report the same line.
    const CliRun regular = runCli({"-o", "out", option, "regular.txt", dump}, m_dir->path());
    QCOMPARE(regular.exitCode, 0);
    const QByteArray expected = contentsOf(path("regular.txt"));

    const QString node = path("target");
    // Written by the reader's thread and read here only after the join, so it needs no lock.
    QByteArray received;
    std::thread reader;
    // Stays 0 for the targets whose type is not compared afterwards, standard output and the link.
    mode_t type = 0;
    switch (target) {
    case Target::PipeWithReader:
        QCOMPARE(::mkfifo(QFile::encodeName(node).constData(), 0600), 0);
        // Opening a pipe for reading waits until somebody opens it for writing, so this has to
        // happen on a thread of its own. readAll() returns when the writer closes its end.
        reader = std::thread([&] {
            QFile pipe(node);
            if (pipe.open(QIODevice::ReadOnly))
                received = pipe.readAll();
        });
        type = S_IFIFO;
        break;
    case Target::NullDevice:
    case Target::FullDevice:
        // QSKIP leaves the function at once. The reader's thread is started only in the pipe's
        // case, so none is left running.
        if (!makeCharacterDevice(node, target == Target::NullDevice ? 3 : 7))
            QSKIP("device nodes cannot be made and opened here");
        type = S_IFCHR;
        break;
    case Target::Folder:
        // The subfolder shows later that the contents of the folder were not touched.
        QVERIFY(QDir().mkpath(node + "/inside"));
        type = S_IFDIR;
        break;
    case Target::LinkToAFile:
        writeFile(path("linked.txt"), "earlier\r\n");
        // A relative target is resolved from the folder of the link, where linked.txt lies as
        // well.
        QVERIFY(QFile::link(QStringLiteral("linked.txt"), node));
        break;
    case Target::StandardOutput:
        break;
    }

    const QString given = target == Target::StandardOutput ? QStringLiteral("-") : node;
    const CliRun cli = runCli({"-o", "out", option, given, dump}, m_dir->path());
    // The join has to come before the checks below. A failed check returns from the function, and
    // destroying a thread that was not joined would end the whole test program.
    if (reader.joinable()) {
        // A reader still waiting for a writer that never came is let go: it finds the pipe empty.
        const int release = ::open(QFile::encodeName(node).constData(), O_WRONLY | O_NONBLOCK);
        // With O_NONBLOCK the open fails at once when nobody reads the pipe, as is the case when
        // the reader is already done; only a descriptor that was really opened is closed.
        if (release >= 0)
            ::close(release);
        reader.join();
    }
    QCOMPARE(cli.exitCode, exitCode);
    // Proves that the pipe, device or folder is still what it was and was not replaced by a
    // regular file.
    if (type != 0)
        QCOMPARE(fileTypeOf(node), type);
    if (exitCode != 0)
        QVERIFY2(cli.err.contains(QDir::toNativeSeparators(node)), qPrintable(cli.err));
    switch (target) {
    case Target::PipeWithReader:
        QCOMPARE(received, expected);
        break;
    case Target::StandardOutput:
        // The summary goes with the messages, so that standard output holds the file alone.
        QCOMPARE(cli.out.toUtf8(), expected);
        // Compared with the summary of the first run, which went to standard output because its
        // side file had a name of its own.
        QCOMPARE(cli.err, regular.out);
        break;
    case Target::FullDevice:
        // A full device can be opened and then refuses every write, so the failure comes up while
        // writing and must not be lost.
        QVERIFY2(cli.err.contains("cannot write"), qPrintable(cli.err));
        break;
    case Target::Folder:
        QCOMPARE(QDir(node).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"inside"});
        // No summary was printed, so the run ended before it reported the dump as done.
        QCOMPARE(cli.out, QString());
        break;
    case Target::LinkToAFile:
        // The link stays, and the file it points at gets the new text.
        QCOMPARE(QFileInfo(node).symLinkTarget(), path("linked.txt"));
        QCOMPARE(contentsOf(path("linked.txt")), expected);
        break;
    case Target::NullDevice:
        // What goes into the null device cannot be read back, so the exit code and the type of the
        // node are all there is to check.
        break;
    }
}

// A dump's failures and the run's refusals in the language of the locale: English under C,
// the window's Chinese under zh_CN. A text with a reason of the system's is checked up to it.
void QuorvelCliTest::speaksTheLocalesLanguage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("said"); // the whole of standard error, or its start with "…"

    // The plain English locale with UTF-8, so that both languages are read back in the same
    // encoding.
    const QString english = QStringLiteral("C.UTF-8");
    // "nosuch.hex" is never written, so opening it fails with a reason from the system. That
    // reason is not the program's own text, which is why these rows end in "…".
    const QStringList missing{"-o", "out", "nosuch.hex"};
    QTest::newRow("missing dump, English")
        << missing << english
        << "quorvel-cli: nosuch.hex: Cannot open the source file nosuch.hex: …";
    QTest::newRow("missing dump, Chinese")
        << missing << ChineseLocale << "quorvel-cli: nosuch.hex: 无法打开源文件 nosuch.hex：…";
    const QStringList strict{"-o", "out", "--strict", "damaged.hex"};
    QTest::newRow("damaged dump under --strict, English")
        << strict << english
        << "quorvel-cli: damaged.hex: The source file damaged.hex has a wrong checksum or byte "
           "count on 1 of its lines (line 1); its data may be damaged. Reading stopped; the "
           "earlier output files are kept as they were.\n";
    QTest::newRow("damaged dump under --strict, Chinese")
        << strict << ChineseLocale
        << "quorvel-cli: damaged.hex: 源文件 damaged.hex 中有 1 行的校验和或字节数不对（第 1 "
           "行），这些行的数据可能已损坏。读取已停止，原有的输出文件保持不变。\n";
    // The same dump twice brings the clash in its short form, without a hint, so the whole message
    // can be compared.
    const QStringList clash{"-o", "out", "damaged.hex", "damaged.hex"};
    QTest::newRow("one output of two dumps, English")
        << clash << english
        << "quorvel-cli: damaged.hex and damaged.hex would both write "
           "out/damaged_K340Hex_End.txt; nothing written\n";
    QTest::newRow("one output of two dumps, Chinese")
        << clash << ChineseLocale
        << "quorvel-cli: damaged.hex 和 damaged.hex 都会写入 out/damaged_K340Hex_End.txt；"
           "未写入任何内容\n";
    // The record file's name is a folder's, which is neither replaced nor written.
    const QStringList taken{"-o", "taken", "damaged.hex"};
    QTest::newRow("record file a folder, English")
        << taken << english
        << "quorvel-cli: damaged.hex: Cannot create the file taken/K340Hex_End.txt: a folder, a "
           "device or a pipe has this name; it is no regular file and is not replaced\n";
    QTest::newRow("record file a folder, Chinese")
        << taken << ChineseLocale
        << "quorvel-cli: damaged.hex: 无法创建文件 taken/K340Hex_End.txt：已有同名的文件夹、设备或"
           "管道，它不是普通文件，不能替换\n";
    const QStringList nowhere{"-o", "nowhere", "damaged.hex"};
    QTest::newRow("output folder missing, English")
        << nowhere << english << "quorvel-cli: -o nowhere: no such folder; nothing written\n";
    QTest::newRow("output folder missing, Chinese")
        << nowhere << ChineseLocale << "quorvel-cli: -o nowhere：没有这个文件夹；未写入任何内容\n";
}

void QuorvelCliTest::speaksTheLocalesLanguage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    QFETCH(QString, said);
    writeFile(path("damaged.hex"),
              ":10000000AA0012340608311200AA00123406083181\r\n:00000001FF\r\n");
    QDir().mkpath(path("out"));
    // Makes a folder under the record file's name, so that the output of the "taken" rows cannot
    // be created.
    QDir().mkpath(path("taken/K340Hex_End.txt"));

    // Calls runProgram directly because runCli passes no locale.
    const CliRun cli = runProgram(Cli, arguments, m_dir->path(), 60'000, locale);
    QCOMPARE(cli.exitCode, 1);
    // The "…" itself is cut off before the comparison. The count of line breaks shows that a
    // single message was printed, although its end is not compared.
    if (said.endsWith(u'…')) {
        QVERIFY2(cli.err.startsWith(said.chopped(1)), qPrintable(cli.err));
        QCOMPARE(cli.err.count(u'\n'), 1);
    } else {
        QCOMPARE(cli.err, said);
    }
    // Every row fails, so no record file may have appeared in "out", whatever the language.
    QCOMPARE(filesIn(path("out")), QStringList());
}

// The comparison with the window needs widgets, so the main has to create a full QApplication and
// not just a QCoreApplication.
QTEST_MAIN(QuorvelCliTest)
#include "tst_quorvelcli.moc"
