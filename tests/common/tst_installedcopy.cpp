#include <installedcopy.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestInstalledCopy : public QObject
{
    Q_OBJECT

private slots:
    void installedFolder_data();
    void installedFolder();
    void buildTreeIsNotInstalled();
};

void TestInstalledCopy::installedFolder_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("installedFolder");
    QTest::addColumn<bool>("installed");

    QTest::newRow("same folder") << "usr/bin"
                                 << "usr/bin" << true;
    QTest::newRow("trailing slash") << "usr/bin/"
                                    << "usr/bin" << true;
    QTest::newRow("through a link") << "bin"
                                    << "usr/bin" << true;
    QTest::newRow("with dot-dot") << "usr/lib/../bin"
                                  << "usr/bin" << true;
    QTest::newRow("unpacked package") << "scratch/usr/bin"
                                      << "usr/bin" << false;
    QTest::newRow("neighbour with same start") << "usr/bin2"
                                               << "usr/bin" << false;
    QTest::newRow("no program folder") << ""
                                       << "usr/bin" << false;
}

void TestInstalledCopy::installedFolder()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, installedFolder);
    QFETCH(bool, installed);

    // A small root: usr/bin, usr/bin2, usr/lib, scratch/usr/bin, and bin as a link to usr/bin
    // (as on a merged-/usr system).
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    for (const char *folder : {"usr/bin", "usr/bin2", "usr/lib", "scratch/usr/bin"})
        QVERIFY(dir.mkpath(QLatin1String(folder)));
    QVERIFY(QFile::link(dir.filePath("usr/bin"), dir.filePath("bin")));

    const auto inRoot = [&dir](const QString &path) {
        return path.isEmpty() ? path : dir.path() + QLatin1Char('/') + path;
    };
    QCOMPARE(attendance::isInstalledFolder(inRoot(programFolder), inRoot(installedFolder)),
             installed);
}

void TestInstalledCopy::buildTreeIsNotInstalled()
{
    // The test itself runs from the build tree, like a copy that was never installed.
    QVERIFY(!attendance::runsAsInstalledCopy(QCoreApplication::applicationDirPath()));
    QVERIFY(attendance::runsAsInstalledCopy(QStringLiteral(ATTENDANCE_PACKAGE_BINDIR_FOR_TEST)));
}

QTEST_GUILESS_MAIN(TestInstalledCopy)
#include "tst_installedcopy.moc"
