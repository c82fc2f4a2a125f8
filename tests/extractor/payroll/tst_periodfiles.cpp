#include <periodfiles.h>

#include <output/outputfile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using quorvel::FailureKind;

const QByteArray Earlier = "earlier";

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The temporaries in `folder`: copies aside and earlier texts kept.
QStringList temporariesIn(const QDir &folder)
{
    return folder.entryList({QLatin1String("*") +
                             QLatin1String(quorvel::OutputFile::TemporaryMark) +
                             QLatin1String("*")},
                            QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// A run's period outputs, put in place all together or not at all.
class PeriodFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void laterFailurePutsEarlierBack_data();
    void laterFailurePutsEarlierBack();
    void takeBackThatFailsSaysWhereTheEarlierTextIs();
};

void PeriodFilesTest::laterFailurePutsEarlierBack_data()
{
    // The outputs are put in place in this order: r.txt, c.csv, d.csv.
    QTest::addColumn<QString>("failing");       // the output that fails, empty for none
    QTest::addColumn<bool>("folderInItsPlace"); // a folder, else its copy aside is gone
    QTest::addColumn<bool>("rejectsExisted");
    QTest::newRow("none fails") << QString() << false << true;
    QTest::newRow("none fails, the first one new") << QString() << false << false;
    QTest::newRow("the second's place a folder") << "c.csv" << true << true;
    QTest::newRow("the second's place a folder, the first one new") << "c.csv" << true << false;
    QTest::newRow("the second's rename fails") << "c.csv" << false << true;
    QTest::newRow("the third's rename fails, two put back") << "d.csv" << false << true;
}

// When one output cannot be put in place, those put in place before it get their earlier text
// back (or are removed where there was none), so that every output is as it was; when none
// fails, every one holds its new text. Either way no temporary is left beside them.
void PeriodFilesTest::laterFailurePutsEarlierBack()
{
    QFETCH(QString, failing);
    QFETCH(bool, folderInItsPlace);
    QFETCH(bool, rejectsExisted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    const QStringList names{"r.txt", "c.csv", "d.csv"};
    for (const QString &name : names) {
        if (name != "r.txt" || rejectsExisted)
            QVERIFY(writeFile(folder.filePath(name), Earlier));
    }
    {
        quorvel::PeriodFiles files(folder.filePath("c.csv"), folder.filePath("r.txt"),
                                   folder.filePath("d.csv"));
        QCOMPARE(files.open(), std::nullopt);
        files.rejects().write("new r");
        files.csv().write("new c");
        files.daily().write("new d");
        if (!failing.isEmpty() && folderInItsPlace) {
            QVERIFY(QFile::remove(folder.filePath(failing)));
            QVERIFY(folder.mkpath(failing + "/inside"));
        } else if (!failing.isEmpty()) {
            const QStringList aside = folder.entryList(
                {failing + QLatin1String(quorvel::OutputFile::TemporaryMark) + "*"}, QDir::Files);
            QCOMPARE(aside.size(), 1);
            QVERIFY(QFile::remove(folder.filePath(aside[0])));
        }
        const quorvel::PeriodFiles::Outcome outcome = files.commit();
        if (failing.isEmpty()) {
            QCOMPARE(outcome.error, std::nullopt);
            QCOMPARE(outcome.touched,
                     QStringList({folder.filePath("r.txt"), folder.filePath("c.csv"),
                                  folder.filePath("d.csv")}));
        } else {
            QVERIFY(outcome.error);
            QCOMPARE(outcome.error->kind, folderInItsPlace ? FailureKind::OutputNoLongerReplaced
                                                           : FailureKind::PeriodOutputCannotWrite);
            QCOMPARE(outcome.error->file, folder.filePath(failing));
            QCOMPARE(outcome.touched, QStringList());
        }
    }
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        if (failing.isEmpty())
            QCOMPARE(contentsOf(path), "new " + name.first(1).toLatin1());
        else if (name == failing && folderInItsPlace)
            QVERIFY(QFileInfo(path).isDir());
        else if (name == "r.txt" && !rejectsExisted)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(name));
        else
            QCOMPARE(contentsOf(path), Earlier);
    }
    QCOMPARE(temporariesIn(folder), QStringList());
}

// An earlier text that cannot be put back stays under the name the output says, the new text in
// its place.
void PeriodFilesTest::takeBackThatFailsSaysWhereTheEarlierTextIs()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir(dir.path()).filePath("c.csv");
    QVERIFY(writeFile(path, Earlier));
    quorvel::PeriodFile file(path);
    QCOMPARE(file.open(), std::nullopt);
    file.write("new");
    QCOMPARE(file.complete(), std::nullopt);
    QCOMPARE(file.putInPlace(), std::nullopt);
    QCOMPARE(contentsOf(path), "new");
    QVERIFY(!file.earlierKeptAt().isEmpty());
    QCOMPARE(contentsOf(file.earlierKeptAt()), Earlier);
    // Something else takes the place meanwhile.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir(dir.path()).mkpath("c.csv/inside"));
    QVERIFY(!file.takeBack());
    QCOMPARE(contentsOf(file.earlierKeptAt()), Earlier);
}

QTEST_GUILESS_MAIN(PeriodFilesTest)
#include "tst_periodfiles.moc"
