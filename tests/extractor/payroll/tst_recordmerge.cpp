#include "recordmerge.h"

#include <QTest>

using quorvel::MergedRecord;
using quorvel::RecordMerge;

using Dumps = QList<QByteArrayList>;

class TestRecordMerge : public QObject
{
    Q_OBJECT

private slots:
    void multiplicity_data();
    void multiplicity();
};

void TestRecordMerge::multiplicity_data()
{
    QTest::addColumn<Dumps>("dumps");
    // Each merged record as DUMP:LINE:TEXT, the dump and line of the copy first seen.
    QTest::addColumn<QStringList>("merged");
    QTest::addColumn<qint64>("leftOut");

    QTest::newRow("a double punch within a dump stays double")
        << Dumps{{"A", "A", "B"}} << QStringList{"0:1:A", "0:2:A", "0:3:B"} << qint64(0);
    QTest::newRow("a punch seen again in a later dump is taken once")
        << Dumps{{"A", "B"}, {"A", "B", "C"}} << QStringList{"0:1:A", "0:2:B", "1:3:C"}
        << qint64(2);
    QTest::newRow("a later dump with more copies adds the difference")
        << Dumps{{"A"}, {"B", "A", "A"}} << QStringList{"0:1:A", "1:1:B", "1:3:A"} << qint64(1);
    QTest::newRow("a later dump with fewer copies adds none")
        << Dumps{{"A", "A", "A"}, {"A"}} << QStringList{"0:1:A", "0:2:A", "0:3:A"} << qint64(1);
    QTest::newRow("three dumps: the most copies in any one")
        << Dumps{{"A", "A"}, {"A"}, {"A", "A", "A"}} << QStringList{"0:1:A", "0:2:A", "2:3:A"}
        << qint64(3);
    QTest::newRow("a dump given twice adds nothing")
        << Dumps{{"A", "B", "A"}, {"A", "B", "A"}} << QStringList{"0:1:A", "0:2:B", "0:3:A"}
        << qint64(3);
    QTest::newRow("copies spread over a dump count wherever they stand")
        << Dumps{{"A", "B"}, {"B", "C", "A", "D", "A"}}
        << QStringList{"0:1:A", "0:2:B", "1:2:C", "1:4:D", "1:5:A"} << qint64(2);
    QTest::newRow("an empty dump between others")
        << Dumps{{"A"}, {}, {"A", "B"}} << QStringList{"0:1:A", "2:2:B"} << qint64(1);
    QTest::newRow("texts differing in case or length are different records")
        << Dumps{{"AB", "ab"}, {"AB", "A"}} << QStringList{"0:1:AB", "0:2:ab", "1:2:A"}
        << qint64(1);
}

void TestRecordMerge::multiplicity()
{
    QFETCH(Dumps, dumps);
    QFETCH(QStringList, merged);
    QFETCH(qint64, leftOut);

    RecordMerge merge;
    for (int dump = 0; dump < dumps.size(); ++dump) {
        merge.startDump(dump);
        for (qsizetype line = 0; line < dumps[dump].size(); ++line)
            merge.add(dumps[dump][line], line + 1);
    }
    QStringList got;
    for (const MergedRecord &record : merge.records())
        got << QStringLiteral("%1:%2:%3")
                   .arg(record.dump)
                   .arg(record.line)
                   .arg(QString::fromLatin1(record.text));
    QCOMPARE(got, merged);
    QCOMPARE(merge.repeatsLeftOut(), leftOut);
}

QTEST_APPLESS_MAIN(TestRecordMerge)
#include "tst_recordmerge.moc"
