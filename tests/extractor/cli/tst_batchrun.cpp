#include <batchoptions.h>
#include <batchrun.h>

#include <output/outputfile.h>
#include <run/failure.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <new>
#include <system_error>

namespace {

const QByteArray Earlier = "earlier";

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// quorvel-cli's run of many dumps in-process, with an extraction of the test's own.
class BatchRunTest : public QObject
{
    Q_OBJECT

private slots:
    void exhaustionEndsTheRun_data();
    void exhaustionEndsTheRun();
};

void BatchRunTest::exhaustionEndsTheRun_data()
{
    QTest::addColumn<int>("dumps");
    QTest::addColumn<int>("throwing");
    QTest::addColumn<bool>("noThread");
    // One dump is extracted on the calling thread, several on threads of their own, each
    // waiting for the one before it.
    QTest::newRow("the only dump") << 1 << 0 << false;
    QTest::newRow("the first of three") << 3 << 0 << false;
    QTest::newRow("the last of three, the others added") << 3 << 2 << false;
    QTest::newRow("no thread for the second of three") << 3 << 1 << true;
}

// Memory (or a thread) that cannot be had while the dumps are extracted and prepared ends the
// run with exit 1 and says so, instead of an abort: the period's earlier outputs stay as they
// were, one not there before is not made, and no copy aside is left.
void BatchRunTest::exhaustionEndsTheRun()
{
    QFETCH(int, dumps);
    QFETCH(int, throwing);
    QFETCH(bool, noThread);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    QStringList arguments{QStringLiteral("quorvel-cli"), QStringLiteral("--merge"),
                          QStringLiteral("--csv"),       folder.filePath(QStringLiteral("c.csv")),
                          QStringLiteral("--daily"),     folder.filePath(QStringLiteral("d.csv")),
                          QStringLiteral("--rejects"),   folder.filePath(QStringLiteral("r.txt"))};
    for (const char *name : {"c.csv", "d.csv"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Earlier);
    }
    for (int dump = 0; dump < dumps; ++dump) {
        const QString path = folder.filePath(QStringLiteral("%1.hex").arg(dump));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        arguments << path;
    }
    const BatchOptionsResult parsed = parseBatchOptions(arguments);
    QVERIFY2(parsed.options, qPrintable(parsed.usageError));
    const QString thrower = QStringLiteral("%1.hex").arg(throwing);
    const auto extract = [&](const quorvel::ExtractionRequest &request) {
        if (QFileInfo(request.sourcePath).fileName() == thrower) {
            if (noThread)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            throw std::bad_alloc();
        }
        quorvel::ExtractionResult result;
        result.ok = true;
        return result;
    };

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    QCOMPARE(runBatch(*parsed.options, out, err, extract), 1);
    QVERIFY2(errText.contains(
                 quorvel::describe(quorvel::Failure{.kind = quorvel::FailureKind::OutOfMemory},
                                   quorvel::Wording::CommandLine)),
             qPrintable(errText));
    QCOMPARE(contentsOf(folder.filePath(QStringLiteral("c.csv"))), Earlier);
    QCOMPARE(contentsOf(folder.filePath(QStringLiteral("d.csv"))), Earlier);
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("r.txt"))));
    const QStringList left =
        folder.entryList({QStringLiteral("*") + QLatin1String(quorvel::OutputFile::TemporaryMark) +
                          QStringLiteral("*")},
                         QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

QTEST_GUILESS_MAIN(BatchRunTest)
#include "tst_batchrun.moc"
