/*
 * Checks which folder the logo file dialog is given at first, using empty program and examples
 * folders built under a temporary root. The examples folder is expected only for an installed copy
 * that has examples and no bmp.txt beside the program; the other rows expect an empty string.
 */
#include "logodialogstart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Where the logo file dialog opens before the first choice, for copies laid out as an install
// lays them out.
class TestLogoDialogStart : public QObject
{
    Q_OBJECT

private slots:
    void packageLayout();
    void firstFolder_data();
    void firstFolder();
};

// The package puts the program into /usr/bin and the examples into its documentation folder.
void TestLogoDialogStart::packageLayout()
{
    // The constant is a relative path, so cleanPath has to resolve its steps upwards before the
    // comparison.
    QCOMPARE(QDir::cleanPath(QStringLiteral("/usr/bin/") + ExamplesFromProgramFolder),
             QStringLiteral("/usr/share/doc/attendance-tools/examples"));
}

void TestLogoDialogStart::firstFolder_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("logoBeside");
    QTest::addColumn<bool>("examplesInstalled");
    QTest::addColumn<bool>("opensInExamples");

    QTest::newRow("installed, no bmp.txt beside it") << true << false << true << true;
    // A logo beside the program takes precedence over the installed examples.
    QTest::newRow("installed, bmp.txt beside it") << true << true << true << false;
    QTest::newRow("installed without its documentation") << true << false << false << false;
    QTest::newRow("not installed, no bmp.txt beside it") << false << false << true << false;
    QTest::newRow("not installed, bmp.txt beside it") << false << true << true << false;
}

void TestLogoDialogStart::firstFolder()
{
    QFETCH(bool, installed);
    QFETCH(bool, logoBeside);
    QFETCH(bool, examplesInstalled);
    QFETCH(bool, opensInExamples);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString programFolder = root.filePath(QStringLiteral("usr/bin"));
    QVERIFY(QDir().mkpath(programFolder));
    const QString examples =
        QDir::cleanPath(QDir(programFolder).filePath(ExamplesFromProgramFolder));
    if (examplesInstalled)
        QVERIFY(QDir().mkpath(examples));
    if (logoBeside) {
        QFile logo(QDir(programFolder).filePath(QStringLiteral("bmp.txt")));
        // Opening for writing creates the file; it stays empty, since only its presence matters
        // here.
        QVERIFY(logo.open(QIODevice::WriteOnly));
    }
    // The expected path uses native separators, the form in which firstLogoFolder returns it.
    QCOMPARE(firstLogoFolder(programFolder, installed),
             opensInExamples ? QDir::toNativeSeparators(examples) : QString());
}

// Only paths and files are involved, so no display is needed.
QTEST_GUILESS_MAIN(TestLogoDialogStart)
#include "tst_logodialogstart.moc"
