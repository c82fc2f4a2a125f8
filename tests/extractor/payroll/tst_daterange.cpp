/*
 * Checks where a record's date falls against a range of days, and which texts are accepted as a
 * day. place() cuts a raw record into fields, builds the range with parseIsoDate from the row's
 * two texts and compares the answer of placeOf. It then asks again from the recordTime of the same
 * record and rebuilds the fields on a second copy of the text. parse() tries parseIsoDate alone,
 * on whose reading of the bounds place() relies.
 */
#include "daterange.h"

#include <output/outputkind.h>
#include <records/recordfields.h>

#include <QTest>

using quorvel::DatePlace;
using quorvel::DateRange;

// Lets DatePlace be a column type: QTest keeps table cells by their meta-type.
Q_DECLARE_METATYPE(DatePlace)

class TestDateRange : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs slots by name: place_data() fills the table, then place() runs once for each of
    // its rows.
    void place_data();
    void place();
    void parse_data();
    void parse();
};

void TestDateRange::place_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("from"); // empty: open
    QTest::addColumn<QString>("to");
    QTest::addColumn<DatePlace>("place");

    // K340: prefix 12, digits 001234, yymmddhhmm, AA; K560: prefix 018, 8 characters, yymmddhhmmss.
    const QString march1 = QStringLiteral("2026-03-01");
    const QString march31 = QStringLiteral("2026-03-31");
    // Cut up, this is 12, 001234, 2603010000, AA: midnight at the start of 2026-03-01, so the
    // first day counts from its first minute.
    QTest::newRow("first day, first minute")
        << QByteArray("120012342603010000AA") << march1 << march31 << DatePlace::InRange;
    QTest::newRow("last day, last minute")
        << QByteArray("120012342603312359AA") << march1 << march31 << DatePlace::InRange;
    // 2602282359 is one minute before the range opens, as February 2026 has 28 days.
    QTest::newRow("the day before")
        << QByteArray("120012342602282359AA") << march1 << march31 << DatePlace::OutOfRange;
    QTest::newRow("the day after")
        << QByteArray("120012342604010000AA") << march1 << march31 << DatePlace::OutOfRange;
    QTest::newRow("one-day range") << QByteArray("120012342603150800AA") << "2026-03-15"
                                   << "2026-03-15" << DatePlace::InRange;
    QTest::newRow("from only, later year")
        << QByteArray("120012342701010800AA") << march1 << "" << DatePlace::InRange;
    QTest::newRow("to only, earlier year")
        << QByteArray("120012340601010800AA") << "" << march31 << DatePlace::InRange;
    QTest::newRow("to only, after it")
        << QByteArray("120012342604010800AA") << "" << march31 << DatePlace::OutOfRange;
    QTest::newRow("leap day") << QByteArray("120012342402290800AA") << "2024-02-29"
                              << "2024-02-29" << DatePlace::InRange;
    QTest::newRow("29 February of a common year") << QByteArray("120012342302290800AA") << ""
                                                  << "" << DatePlace::NoSuchDate;
    // Compared as digits alone, 260231 lies between 260201 and 260331, so whether the day exists
    // must be settled before the range is looked at.
    QTest::newRow("31 February inside the range's span")
        << QByteArray("120012342602310800AA") << "2026-02-01"
        << "2026-03-31" << DatePlace::NoSuchDate;
    QTest::newRow("31 April, no range") << QByteArray("120012342604310800AA") << ""
                                        << "" << DatePlace::NoSuchDate;
    QTest::newRow("K560 last second of the last day")
        << QByteArray("01812345678260331235959") << march1 << march31 << DatePlace::InRange;
    QTest::newRow("K560 first second after the range")
        << QByteArray("01812345678260401000000") << march1 << march31 << DatePlace::OutOfRange;
    QTest::newRow("K560 day 00") << QByteArray("01812345678260300080000") << march1 << march31
                                 << DatePlace::NoSuchDate;
}

void TestDateRange::place()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(DatePlace, place);

    // The length tells the types apart: K340 rows have 20 bytes, K560 rows 3 + 8 + 12 = 23.
    const qint16 type = record.size() == 20 ? quorvel::MachineTypeK340 : quorvel::MachineTypeK560;
    const auto fields = quorvel::recordFields(record, type, 20);
    QVERIFY(fields);
    DateRange range;
    // An empty text must not reach parseIsoDate, which refuses it; the bound stays as DateRange
    // makes it.
    if (!from.isEmpty())
        range.from = quorvel::parseIsoDate(from);
    if (!to.isEmpty())
        range.to = quorvel::parseIsoDate(to);
    QCOMPARE(quorvel::placeOf(*fields, range), place);

    // What a period keeps of a record, read where its dump was, lies in the same place and gives
    // the same fields again with another copy of the record's text.
    const auto time = quorvel::recordTime(record, type, 20);
    QVERIFY(time);
    QCOMPARE(quorvel::placeOf(*time, range), place);
    QByteArray copy = record;
    // Copies of a QByteArray share one buffer until they are detached; without this the fields
    // would be rebuilt on the record's own memory.
    copy.detach();
    const quorvel::RecordFields again = quorvel::recordFieldsOf(copy, type, *time);
    QCOMPARE(again.machinePrefix.data(), copy.constData());
    QCOMPARE(again.machinePrefix, fields->machinePrefix);
    QCOMPARE(again.identifier, fields->identifier);
    QCOMPARE(again.isoDateTime(), fields->isoDateTime());
    QCOMPARE(again.dateExists(), fields->dateExists());
}

void TestDateRange::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: refused

    QTest::newRow("plain") << "2026-03-01" << QDate(2026, 3, 1);
    QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
    QTest::newRow("29 February of a common year") << "2023-02-29" << QDate();
    QTest::newRow("month 13") << "2026-13-01" << QDate();
    QTest::newRow("day 00") << "2026-03-00" << QDate();
    QTest::newRow("one-digit month") << "2026-3-01" << QDate();
    QTest::newRow("slashes") << "2026/03/01" << QDate();
    QTest::newRow("blank in front") << " 2026-03-01" << QDate();
    QTest::newRow("time after it") << "2026-03-01T00:00" << QDate();
    // This has the right length and Unicode counts these characters as digits, so only a check for
    // ASCII digits refuses it.
    QTest::newRow("full-width digits") << "２０２６-03-01" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestDateRange::parse()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);

    const std::optional<QDate> parsed = quorvel::parseIsoDate(text);
    // A refusal becomes an invalid QDate, which equals the invalid one in the table.
    QCOMPARE(parsed.value_or(QDate()), date);
}

QTEST_APPLESS_MAIN(TestDateRange)
#include "tst_daterange.moc"
