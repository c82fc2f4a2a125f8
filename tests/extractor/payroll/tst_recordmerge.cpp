#include "recordmerge.h"

#include <QTest>

using quorvel::MergedRecord;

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
        << Dumps{{"AB", "ab"}, {"AB", "A", "0AB"}}
        << QStringList{"0:1:AB", "0:2:ab", "1:2:A", "1:3:0AB"} << qint64(1);
    // Texts that are no upper-case hexadecimal digits take another way through the merge.
    QTest::newRow("odd texts among usual ones keep their places")
        << Dumps{{"12", "1 2", "12", "1G"}, {"1G", "1 2", "1 2", "12", "ZZ"}}
        << QStringList{"0:1:12", "0:2:1 2", "0:3:12", "0:4:1G", "1:3:1 2", "1:5:ZZ"} << qint64(3);
    QTest::newRow("texts too long to pack")
        << Dumps{{"0123456789ABCDEF0123456789AB", "0123456789ABCDEF0123456789AB"},
                 {"0123456789ABCDEF0123456789AB", "0123456789ABCDEF0123456789AC"}}
        << QStringList{"0:1:0123456789ABCDEF0123456789AB", "0:2:0123456789ABCDEF0123456789AB",
                       "1:2:0123456789ABCDEF0123456789AC"}
        << qint64(1);
}

void TestRecordMerge::multiplicity()
{
    QFETCH(Dumps, dumps);
    QFETCH(QStringList, merged);
    QFETCH(qint64, leftOut);

    qint64 repeats = -1;
    const std::vector<MergedRecord> records = quorvel::mergeRecordLists(dumps, &repeats);
    QStringList got;
    for (const MergedRecord &record : records)
        got << QStringLiteral("%1:%2:%3")
                   .arg(record.dump)
                   .arg(record.line)
                   .arg(QString::fromLatin1(record.text));
    QCOMPARE(got, merged);
    QCOMPARE(repeats, leftOut);
}

QTEST_APPLESS_MAIN(TestRecordMerge)
#include "tst_recordmerge.moc"
