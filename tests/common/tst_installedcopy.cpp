/*
 * Checks how a program tells an installed copy from any other, and how it tells a folder of the
 * system from a user's own. The two table-driven tests build a small tree in a new temporary root
 * for every row, so links and look-alike names exist on disk and the host's own /usr plays no
 * part. Rows give paths relative to that root, and the test body makes them absolute. The
 * remaining test asks about real folders instead.
 */
#include <installedcopy.h>
#include <systemfolder.h>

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
    void systemFolder_data();
    void systemFolder();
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
    // Ends in usr/bin just as the installed folder does, so comparing the tails of the paths would
    // answer wrongly.
    QTest::newRow("unpacked package") << "scratch/usr/bin"
                                      << "usr/bin" << false;
    // The text usr/bin begins usr/bin2, so a comparison by leading characters would answer
    // wrongly.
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
    // The target comes first, the link's own name second.
    QVERIFY(QFile::link(dir.filePath("usr/bin"), dir.filePath("bin")));

    // An empty path stays empty: with the root put before it, the row without a program folder
    // would ask about the root instead.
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
    // The counterpart of the check above: a function that said no to every folder would fail here.
    QVERIFY(attendance::runsAsInstalledCopy(QStringLiteral(ATTENDANCE_PACKAGE_BINDIR_FOR_TEST)));
}

void TestInstalledCopy::systemFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("system");

    QTest::newRow("the prefix") << "usr" << true;
    QTest::newRow("under the prefix") << "usr/share/doc/tools/examples" << true;
    // doc-link leads to usr/share/doc, so this is usr/share/doc/tools, under the prefix once the
    // link is followed.
    QTest::newRow("through a link into the prefix") << "doc-link/tools" << true;
    QTest::newRow("neighbour with the same start") << "usr2/share" << false;
    QTest::newRow("a folder a package lists") << "srv/examples" << true;
    // Under the prefix any depth counts, but a listed folder counts for itself alone.
    QTest::newRow("inside a folder a package lists") << "srv/examples/mine" << false;
    QTest::newRow("a folder no package lists") << "home/me" << false;
    // The list holds srv and srv/data/notes.txt, but no line that is srv/data itself; neither a
    // listed parent nor a listed file makes it a system folder.
    QTest::newRow("a package lists only a file in it") << "srv/data" << false;
}

void TestInstalledCopy::systemFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, system);

    // A small root with a prefix usr and a package manager's lists: one package owns the folder
    // srv/examples and the file srv/data/notes.txt.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    for (const char *path : {"usr/share/doc/tools/examples", "usr2/share", "srv/examples/mine",
                             "srv/data", "home/me", "lists"})
        QVERIFY(dir.mkpath(QLatin1String(path)));
    QVERIFY(QFile::link(dir.filePath("usr/share/doc"), dir.filePath("doc-link")));
    QFile list(dir.filePath("lists/tools.list"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write((dir.filePath("srv") + '\n' + dir.filePath("srv/examples") + '\n' +
                dir.filePath("srv/data/notes.txt") + '\n')
                   .toUtf8());
    // Closed before the question is asked, so that the buffered lines are on disk when the lists
    // are read.
    list.close();

    QCOMPARE(attendance::isSystemFolderOf(dir.filePath(folder), {dir.filePath("usr")},
                                          dir.filePath("lists")),
             system);
}

QTEST_GUILESS_MAIN(TestInstalledCopy)
#include "tst_installedcopy.moc"
