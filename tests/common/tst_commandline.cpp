/*
 * Checks what readWindowArguments makes of the arguments left for a window program: a file to
 * open, nothing at all, or a refusal with an exit code. Before the rows run, an existing dump.hex
 * is put in a temporary folder that also becomes the working folder, because the rows name files
 * relative to it and build their expected absolute paths from it. One test body then takes every
 * row.
 */
#include <commandline.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void leftoverArguments_data();
    void leftoverArguments();

private:
    QTemporaryDir folder;
    QString dump; // an existing file
};

void TestCommandLine::initTestCase()
{
    QVERIFY(folder.isValid());
    dump = folder.filePath(QStringLiteral("dump.hex"));
    QFile file(dump);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The names dump.hex and "." in the rows resolve against this folder; from another one, the
    // rows with an existing file would be refused.
    QVERIFY(QDir::setCurrent(folder.path()));
}

void TestCommandLine::leftoverArguments_data()
{
    QTest::addColumn<bool>("takesFile");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("file");

    // What the window application leaves once it has taken Qt's own options (-platform, -style).
    QTest::newRow("program name only") << false << QStringList{"Vardeck"} << false << "";
    QTest::newRow("unknown option") << false << QStringList{"Vardeck", "--port=1"} << true << "";
    QTest::newRow("unknown short option") << false << QStringList{"Vardeck", "-x"} << true << "";
    QTest::newRow("a file where none is taken")
        << false << QStringList{"Vardeck", "dump.hex"} << true << "";
    QTest::newRow("no file where one may be given")
        << true << QStringList{"Quorvel"} << false << "";
    // A name relative to the working folder is made absolute, as the dialog gives it.
    QTest::newRow("an existing file") << true << QStringList{"Quorvel", "dump.hex"} << false
                                      << QDir(folder.path()).absoluteFilePath("dump.hex");
    QTest::newRow("a file after --") << true << QStringList{"Quorvel", "--", "dump.hex"} << false
                                     << QDir(folder.path()).absoluteFilePath("dump.hex");
    QTest::newRow("a missing file") << true << QStringList{"Quorvel", "missing.hex"} << true << "";
    // It exists, but as a folder: existing is not enough to be accepted.
    QTest::newRow("a folder") << true << QStringList{"Quorvel", "."} << true << "";
    QTest::newRow("two files") << true << QStringList{"Quorvel", "dump.hex", "dump.hex"} << true
                               << "";
    QTest::newRow("an option beside the file")
        << true << QStringList{"Quorvel", "dump.hex", "--kind=k340"} << true << "";
}

void TestCommandLine::leftoverArguments()
{
    QFETCH(bool, takesFile);
    QFETCH(QStringList, arguments);
    QFETCH(bool, refused);
    QFETCH(QString, file);

    attendance::ProgramIdentity identity{arguments.first(), "", {}, {}};
    // Left unset, the program takes no file, and even the existing dump.hex is refused.
    if (takesFile)
        identity.fileArgument = QStringLiteral("FILE");
    const attendance::WindowArguments read = attendance::readWindowArguments(arguments, identity);
    // An accepted command line carries no exit code, so the code may be read in refused rows
    // alone.
    QCOMPARE(read.exitCode.has_value(), refused);
    if (refused)
        QCOMPARE(*read.exitCode, 2);
    // Refused rows expect an empty name too, even where the first of two files exists.
    QCOMPARE(read.file, file);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
