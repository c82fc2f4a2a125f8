/*
 * Checks that MonotonicColumn gives back the values pushed into it, both while it fills and after
 * pack(). A case is a list of Pushes, put together by small helpers, and valuesOf() spells the
 * same list out as plain numbers to compare with. Within each case the values never fall, though
 * they may repeat. The cases sit around the sizes at which one byte, two bytes or 32 bits no
 * longer hold a difference or value.
 */
#include "listing/monotoniccolumn.h"

#include <QTest>

using quorvel::MonotonicColumn;

namespace {

// `count` values counting up from `first`, pushed one by one or through pushRun().
struct Pushes
{
    // The values are first, first + 1 and so on; a count of 0 stands for none.
    qint64 first;
    qsizetype count;
    bool asRun = false;
};
using PushList = QList<Pushes>;

// The smallest number whose upper 32 bits are not zero.
constexpr qint64 HighStep = qint64(1) << 32;

PushList each(const QList<qint64> &values)
{
    PushList pushes;
    for (const qint64 value : values)
        pushes.append({value, 1});
    return pushes;
}

// Lines from firstLine on, each pushed `perLine` times, as the records of a listing are.
PushList repeatedLines(qint64 firstLine, qsizetype lines, qsizetype perLine)
{
    PushList pushes;
    for (qsizetype line = 0; line < lines; ++line) {
        for (qsizetype i = 0; i < perLine; ++i)
            pushes.append({firstLine + line, 1});
    }
    return pushes;
}

// `rows` values `step` apart from `first` on.
PushList stepping(qint64 first, qsizetype rows, qint64 step)
{
    PushList pushes;
    for (qsizetype row = 0; row < rows; ++row)
        pushes.append({first + row * step, 1});
    return pushes;
}

QList<qint64> valuesOf(const PushList &pushes)
{
    QList<qint64> values;
    for (const Pushes &p : pushes) {
        for (qsizetype i = 0; i < p.count; ++i)
            values.append(p.first + i);
    }
    return values;
}

} // namespace

Q_DECLARE_METATYPE(PushList)

class TestMonotonicColumn : public QObject
{
    Q_OBJECT

private slots:
    void holdsEveryValuePushed_data();
    void holdsEveryValuePushed();
};

void TestMonotonicColumn::holdsEveryValuePushed_data()
{
    QTest::addColumn<PushList>("pushes");

    QTest::newRow("nothing") << PushList();
    QTest::newRow("a single row") << each({7});
    QTest::newRow("a single row beyond 32 bits") << each({5 * HighStep + 3});
    QTest::newRow("counting up") << PushList{{1, 1000}};
    QTest::newRow("counting up, then repeats") << PushList{{1, 100}} + repeatedLines(101, 300, 3);
    QTest::newRow("counting up, then a jump") << PushList{{1, 100}} + each({5000, 5001});
    QTest::newRow("records, several to a line") << repeatedLines(1, 2000, 3);
    // The first block's rows 2 to 63 hold the same value.
    QTest::newRow("a step of 255 in a block")
        << each({10, 10}) + repeatedLines(265, 1, 62) + repeatedLines(266, 100, 2);
    // 266 - 10 is 256, one more than a byte holds; the case before stops at 265 - 10 = 255.
    QTest::newRow("a step of 256 in a block")
        << each({10, 10}) + repeatedLines(266, 1, 62) + repeatedLines(267, 100, 2);
    QTest::newRow("a step over 255 late in a block")
        << repeatedLines(1, 300, 3) + each({2000}) + repeatedLines(2001, 50, 3);
    // 32 lines of two rows fill rows 0 to 63, so the jump to 100000 comes exactly with row 64, the
    // first of the next block.
    QTest::newRow("a step over 255 at a block boundary")
        << repeatedLines(1, 32, 2) + each({100000}) + repeatedLines(100001, 200, 3);
    QTest::newRow("steps over 255 at every block boundary")
        << repeatedLines(1, 32, 2) + repeatedLines(1000, 32, 2) + repeatedLines(90000, 32, 2);
    // The last of 200 rows is 199 * 300 = 59700 above the first. With 1000 rows it is 299700, but
    // within 64 rows still only 18900. At a step of 2000 even 64 rows span 126000, beyond two
    // bytes.
    QTest::newRow("steps over 255, within 65535 of the first") << stepping(3, 200, 300);
    QTest::newRow("steps over 255, blocks within 65535") << stepping(3, 1000, 300);
    QTest::newRow("steps over 255, blocks wider than 65535") << stepping(3, 300, 2000);
    QTest::newRow("steps wider than 65535") << stepping(3, 100, 70000);
    QTest::newRow("repeats across the high part's step") << repeatedLines(HighStep - 100, 200, 3);
    QTest::newRow("counting up across the high part's step, then a repeat")
        << PushList{{HighStep - 10, 20}} + each({HighStep + 9});
    // Fifty steps of 1000 lead exactly to 2^32, so half of the rows lie below it and half from it
    // on.
    QTest::newRow("wide steps across the high part's step")
        << stepping(HighStep - 50 * 1000, 100, 1000);
    QTest::newRow("the high part stepping up by more than one")
        << stepping(7, 10, 3 * HighStep + 11);
    QTest::newRow("a run after counting up") << PushList{{1, 10}, {11, 100, true}};
    QTest::newRow("a run after repeats")
        << each({5, 5, 6}) + PushList{{7, 200, true}, {206, 1, true}};
    QTest::newRow("a run that does not follow on") << PushList{{1, 10}, {20, 100, true}};
    QTest::newRow("a run after wide steps") << stepping(0, 10, 1000) + PushList{{20000, 100, true}};
    // The run of no rows at the end must leave size and values as they are.
    QTest::newRow("a run, then repeats")
        << PushList{{1, 100, true}} + repeatedLines(100, 100, 2) + PushList{{200, 0, true}};
}

void TestMonotonicColumn::holdsEveryValuePushed()
{
    QFETCH(PushList, pushes);
    const QList<qint64> values = valuesOf(pushes);
    // With no room reserved, and with room for fewer rows than come.
    for (const qsizetype reserved : {qsizetype(0), values.size() / 2}) {
        MonotonicColumn column;
        column.reserve(reserved);
        for (const Pushes &p : pushes) {
            if (p.asRun) {
                column.pushRun(p.first, p.count);
            } else {
                for (qsizetype i = 0; i < p.count; ++i)
                    column.push(p.first + i);
            }
        }
        QCOMPARE(column.size(), values.size());
        for (qsizetype row = 0; row < values.size(); ++row)
            QCOMPARE(column.at(row), values[row]);
        // pack() may change how the values are held, so size and values are all read again after
        // it.
        column.pack();
        QCOMPARE(column.size(), values.size());
        for (qsizetype row = 0; row < values.size(); ++row)
            QCOMPARE(column.at(row), values[row]);
    }
}

QTEST_APPLESS_MAIN(TestMonotonicColumn)
#include "tst_monotoniccolumn.moc"
