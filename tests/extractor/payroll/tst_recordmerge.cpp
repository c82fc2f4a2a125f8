/*
 * Checks mergeRecordLists, which joins the records of several dumps into one list that holds each
 * text as often as the dump with the most copies of it. A table of small cases gives the dumps,
 * the records expected and the number left out, and runs them under both values of GrownDumps. A
 * second test builds random dumps from a seed and compares the two ways with each other, so it
 * needs no expected list. Both tests turn the merged records into strings, so a failure prints
 * readable lists.
 */
#include "recordmerge.h"

#include <QTest>

#include <random>

using quorvel::GrownDumps;
using quorvel::MergedRecord;

using Dumps = QList<QByteArrayList>;

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the rows for the
// slot it is named after.
class TestRecordMerge : public QObject
{
    Q_OBJECT

private slots:
    void multiplicity_data();
    void multiplicity();
    void grownDumpsMergeAsWhole_data();
    void grownDumpsMergeAsWhole();
};

namespace {

// The dump is counted from 0 and the line from 1: 1:3:C is the third text of the second dump. The
// text goes in last, so a % in it cannot take the place of a later argument.
QStringList shown(const std::vector<MergedRecord> &records)
{
    QStringList texts;
    for (const MergedRecord &record : records)
        texts << QStringLiteral("%1:%2:%3")
                     .arg(record.dump)
                     .arg(record.line)
                     .arg(QString::fromLatin1(record.text));
    return texts;
}

} // namespace

void TestRecordMerge::multiplicity_data()
{
    QTest::addColumn<Dumps>("dumps");
    // Each merged record as DUMP:LINE:TEXT, the dump and line of the copy first seen.
    QTest::addColumn<QStringList>("merged");
    // Records given less records merged. In the second row 2 + 3 go in and 3 come out, so 2 are
    // left out; a new row must keep this sum.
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
    // The counts of A are 2, 1 and 3. The third dump raises the most from 2 to 3 and adds its last
    // A; of six records three are left out.
    QTest::newRow("three dumps: the most copies in any one")
        << Dumps{{"A", "A"}, {"A"}, {"A", "A", "A"}} << QStringList{"0:1:A", "0:2:A", "2:3:A"}
        << qint64(3);
    QTest::newRow("a dump given twice adds nothing")
        << Dumps{{"A", "B", "A"}, {"A", "B", "A"}} << QStringList{"0:1:A", "0:2:B", "0:3:A"}
        << qint64(3);
    QTest::newRow("copies spread over a dump count wherever they stand")
        << Dumps{{"A", "B"}, {"B", "C", "A", "D", "A"}}
        << QStringList{"0:1:A", "0:2:B", "1:2:C", "1:4:D", "1:5:A"} << qint64(2);
    // The empty dump keeps its number, so B comes from dump 2 and not from dump 1.
    QTest::newRow("an empty dump between others")
        << Dumps{{"A"}, {}, {"A", "B"}} << QStringList{"0:1:A", "2:2:B"} << qint64(1);
    QTest::newRow("texts differing in case or length are different records")
        << Dumps{{"AB", "ab"}, {"AB", "A", "0AB"}}
        << QStringList{"0:1:AB", "0:2:ab", "1:2:A", "1:3:0AB"} << qint64(1);
    // Texts that are no upper-case hexadecimal digits take another way through the merge.
    QTest::newRow("odd texts among usual ones keep their places")
        << Dumps{{"12", "1 2", "12", "1G"}, {"1G", "1 2", "1 2", "12", "ZZ"}}
        << QStringList{"0:1:12", "0:2:1 2", "0:3:12", "0:4:1G", "1:3:1 2", "1:5:ZZ"} << qint64(3);
    // The texts differ in their last digit alone, so a key made from a shortened text would
    // wrongly join them.
    QTest::newRow("texts too long to pack")
        << Dumps{{"0123456789ABCDEF0123456789AB", "0123456789ABCDEF0123456789AB"},
                 {"0123456789ABCDEF0123456789AB", "0123456789ABCDEF0123456789AC"}}
        << QStringList{"0:1:0123456789ABCDEF0123456789AB", "0:2:0123456789ABCDEF0123456789AB",
                       "1:2:0123456789ABCDEF0123456789AC"}
        << qint64(1);

    // A dump that begins with all the records of the one before it is keyed from its further
    // records; the rows below hold such dumps.
    QTest::newRow("a grown dump adds its further copies")
        << Dumps{{"A", "B"}, {"A", "B", "A", "C"}}
        << QStringList{"0:1:A", "0:2:B", "1:3:A", "1:4:C"} << qint64(2);
    // The third dump begins with the whole second one, which has one A, yet the count to beat is
    // the 3 of the first. Only its fourth A is new.
    QTest::newRow("a grown dump counts the copies of a dump before the last")
        << Dumps{{"A", "A", "A"}, {"A"}, {"A", "A", "A", "A"}}
        << QStringList{"0:1:A", "0:2:A", "0:3:A", "2:4:A"} << qint64(4);
    // X is new in comparison with the second dump but known from the first, so growth alone does
    // not make a record new.
    QTest::newRow("a grown dump repeats a text the last dump lacked")
        << Dumps{{"X"}, {"A"}, {"A", "X", "B"}} << QStringList{"0:1:X", "1:1:A", "2:3:B"}
        << qint64(2);
    // 1 + 2 + 3 + 5 records go in and 5 come out, which leaves out 6.
    QTest::newRow("a chain of grown dumps")
        << Dumps{{"A"}, {"A", "A"}, {"A", "A", "B"}, {"A", "A", "B", "B", "A"}}
        << QStringList{"0:1:A", "1:2:A", "2:3:B", "3:4:B", "3:5:A"} << qint64(6);
    QTest::newRow("a grown dump of odd texts")
        << Dumps{{"ZZ", "ZZ"}, {"1 2"}, {"1 2", "ZZ", "1 2", "ZZ", "ZZ"}}
        << QStringList{"0:1:ZZ", "0:2:ZZ", "1:1:1 2", "2:3:1 2", "2:5:ZZ"} << qint64(3);
    QTest::newRow("a dump that ends like the last one's beginning is no growth")
        << Dumps{{"A", "B"}, {"A"}, {"A", "B"}} << QStringList{"0:1:A", "0:2:B"} << qint64(3);
}

void TestRecordMerge::multiplicity()
{
    QFETCH(Dumps, dumps);
    QFETCH(QStringList, merged);
    QFETCH(qint64, leftOut);

    for (const GrownDumps grown : {GrownDumps::KeyedWhole, GrownDumps::KeyedFromGrowth}) {
        // No merge can leave out -1 records, so a count that was not set fails the comparison
        // below.
        qint64 repeats = -1;
        QCOMPARE(shown(quorvel::mergeRecordLists(dumps, &repeats, grown)), merged);
        QCOMPARE(repeats, leftOut);
    }
}

// Dumps of a terminal whose memory grows, now and then a dump of another terminal or one cut
// short between them, with few distinct texts so that copies pile up: keyed from their growth
// they merge exactly as keyed whole.
void TestRecordMerge::grownDumpsMergeAsWhole_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("distinctTexts");
    // Few distinct texts make many copies, 40 make a mix of repeated and new ones. The seed is in
    // the row's name, so a failing row can be run again by itself.
    for (const int seed : {1, 2, 3, 4, 5, 6}) {
        for (const int distinct : {3, 40}) {
            QTest::addRow("seed %d, %d texts", seed, distinct) << seed << distinct;
        }
    }
}

void TestRecordMerge::grownDumpsMergeAsWhole()
{
    QFETCH(int, seed);
    QFETCH(int, distinctTexts);

    std::mt19937 random{quint32(seed)};
    // Gives 0 to n - 1. n must be at least 1, as a range from 0 to -1 is not allowed.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto text = [&] {
        // One in five an odd text, which takes the merge's other way.
        const int n = pick(distinctTexts);
        // With 40 texts the numbers 0, 5 and so on to 35 are odd; with 3 texts only 0 is. The
        // others become upper-case hexadecimal digits: 1 gives 1EEF.
        return n % 5 == 0 ? QByteArray("odd ") + QByteArray::number(n)
                          : QByteArray::number(n * 7919, 16).toUpper();
    };
    Dumps dumps;
    QByteArrayList memory;
    int grown = 0;
    for (int d = 0; d < 12; ++d) {
        switch (pick(6)) {
        case 0: { // another terminal
            QByteArrayList other;
            for (int i = pick(20); i > 0; --i)
                other << text();
            dumps << other;
            continue;
        }
        case 1: // a dump cut short
            // The + 1 lets the cut keep anything from no record to all of them, and keeps pick
            // valid while memory is empty. memory itself is not cut, so a later dump can grow past
            // this one.
            dumps << memory.first(pick(int(memory.size()) + 1));
            continue;
        default:
            for (int i = pick(20); i > 0; --i)
                memory << text();
            // Must come before the dump is added, while back() is still the one before it. The
            // size is compared first, so first() is not asked for more records than memory holds.
            grown += !dumps.isEmpty() && dumps.back().size() <= memory.size() &&
                             dumps.back() == memory.first(dumps.back().size())
                         ? 1
                         : 0;
            dumps << memory;
        }
    }
    // Without a grown dump both ways could agree without the growth ever being used.
    QVERIFY2(grown > 0, "no dump grew from the one before it");

    // The two start values differ, so counts left unset would not compare equal.
    qint64 wholeRepeats = -1;
    qint64 growthRepeats = -2;
    const auto whole = quorvel::mergeRecordLists(dumps, &wholeRepeats, GrownDumps::KeyedWhole);
    const auto growth =
        quorvel::mergeRecordLists(dumps, &growthRepeats, GrownDumps::KeyedFromGrowth);
    QCOMPARE(shown(growth), shown(whole));
    QCOMPARE(growthRepeats, wholeRepeats);
}

QTEST_APPLESS_MAIN(TestRecordMerge)
#include "tst_recordmerge.moc"
