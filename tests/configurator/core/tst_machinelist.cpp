/*
 * Runs vardeck::parseMachineList() over a table of texts such as "1-3,45" and checks the
 * byte-sized machine numbers it returns. A good row must give its numbers in the order written,
 * the expected isList flag and no error. A bad row must give an error holding the row's fragment,
 * and no numbers at all, so a half-read list does not pass.
 */
#include "machinelist.h"

#include <QTest>

class TestMachineList : public QObject
{
    Q_OBJECT

private slots:
    void lists_data();
    void lists();
};

void TestMachineList::lists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<bool>("isList");
    QTest::addColumn<QString>("error"); // a part of it; empty when the text is good

    QTest::newRow("one number") << "18" << QList<int>{18} << false << QString();
    QTest::newRow("blanks as the box allows") << " 18 " << QList<int>{18} << false << QString();
    QTest::newRow("range and number") << "1-3,45" << QList<int>{1, 2, 3, 45} << true << QString();
    QTest::newRow("order kept") << "9,2-3" << QList<int>{9, 2, 3} << true << QString();
    // isList follows how the text is written, not how many numbers come out: "5-5" and "18" both
    // give one.
    QTest::newRow("range of one is a list") << "5-5" << QList<int>{5} << true << QString();
    QList<int> wholeLine;
    for (int number = 0; number <= 255; ++number)
        wholeLine.append(number);
    // Both ends belong to a range, so this one gives 256 numbers.
    QTest::newRow("whole line") << "0-255" << wholeLine << true << QString();
    QTest::newRow("above a byte") << "1-256" << QList<int>() << false << "0 to 255";
    QTest::newRow("empty") << "" << QList<int>() << false << "0 to 255";
    QTest::newRow("empty item") << "1,,2" << QList<int>() << false << "0 to 255";
    QTest::newRow("open range") << "3-" << QList<int>() << false << "0 to 255";
    QTest::newRow("negative") << "-3" << QList<int>() << false << "0 to 255";
    QTest::newRow("backwards range") << "9-2" << QList<int>() << false << "lower number up";
    QTest::newRow("two dashes") << "1-2-3" << QList<int>() << false << "no range";
    // 1-5 expands to 1, 2, 3, 4, 5 before the lone 3 is met.
    QTest::newRow("named twice") << "1-5,3" << QList<int>() << false << "3 is named twice";
}

void TestMachineList::lists()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, numbers);
    QFETCH(bool, isList);
    QFETCH(QString, error);

    const vardeck::MachineList list = vardeck::parseMachineList(text);
    if (!error.isEmpty()) {
        QVERIFY2(list.error.contains(error), qPrintable(list.error));
        QVERIFY(list.numbers.isEmpty());
        return;
    }
    QCOMPARE(list.error, QString());
    QCOMPARE(list.isList, isList);
    // Widened from quint8 so that the list has the column's type.
    QList<int> got;
    for (const quint8 number : list.numbers)
        got.append(number);
    QCOMPARE(got, numbers);
}

QTEST_GUILESS_MAIN(TestMachineList)
#include "tst_machinelist.moc"
