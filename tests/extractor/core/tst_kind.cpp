/*
 * Checks how an output kind and the typed machine text turn into settings, prefixes, line numbers
 * and file names. Qt Test runs a slot ending in _data before the test it is named after; the rows
 * added there are the cases, and the test body runs once per row. QFETCH reads the inputs from the
 * current row and QTEST compares a result with the named column, so column names must match on
 * both sides. File names are built from the settings looked up for a kind, so a changed file
 * prefix shows up in the settings and name tests alike.
 */
#include "output/outputkind.h"

#include <QTest>

using quorvel::OutputKind;

class TestKind : public QObject
{
    Q_OBJECT

private slots:
    void settings_data();
    void settings();
    void machinePrefix_data();
    void machinePrefix();
    void standardDataHasNoPrefix();
    void listingNumber_data();
    void listingNumber();
    void intermediateName_data();
    void intermediateName();
    void recordName_data();
    void recordName();
};

void TestKind::settings_data()
{
    // Columns come before rows, and each row must stream its values in this order and with these
    // types. A bare string literal is streamed as QString, which is why the byte columns spell out
    // QByteArray.
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<int>("machineType");
    QTest::addColumn<QByteArray>("filePrefix");
    QTest::addColumn<int>("recordLength");
    QTest::addColumn<QByteArray>("delimiter");
    QTest::addColumn<QByteArray>("suffix");

    QTest::newRow("standard data")
        << OutputKind::StandardData << -1 << QByteArray() << 0 << QByteArray() << QByteArray();
    QTest::newRow("K340") << OutputKind::K340 << 0 << QByteArray("K340Hex_") << 16
                          << QByteArray("AA") << QByteArray("AA");
    QTest::newRow("K560") << OutputKind::K560 << 1 << QByteArray("K560Hex_") << 20
                          << QByteArray("FF99") << QByteArray();
}

void TestKind::settings()
{
    QFETCH(OutputKind, kind);
    const quorvel::KindSettings settings = quorvel::kindSettings(kind);
    QCOMPARE(settings.kind, kind);
    // The column holds int, so the value is cast to match; QTEST expects the same type on both
    // sides.
    QTEST(int(settings.machineType), "machineType");
    QTEST(settings.filePrefix, "filePrefix");
    QTEST(settings.recordLength, "recordLength");
    QTEST(settings.delimiter, "delimiter");
    QTEST(settings.suffix, "suffix");
}

// The k340 column is the number rounded to a whole, taken modulo 256, as two upper-case hex
// digits: 1234 = 4 * 256 + 210, giving D2. The k560 column is the last three characters of the
// number's plain decimal text, zero-filled on the left, so 1234 gives 234.
void TestKind::machinePrefix_data()
{
    QTest::addColumn<QString>("machineText");
    QTest::addColumn<QByteArray>("k340");
    QTest::addColumn<QByteArray>("k560");

    QTest::newRow("18") << "18" << QByteArray("12") << QByteArray("018");
    QTest::newRow("5") << "5" << QByteArray("05") << QByteArray("005");
    QTest::newRow("255") << "255" << QByteArray("FF") << QByteArray("255");
    QTest::newRow("256 wraps to 00") << "256" << QByteArray("00") << QByteArray("256");
    QTest::newRow("1234") << "1234" << QByteArray("D2") << QByteArray("234");
    QTest::newRow("leading zeros") << "0018" << QByteArray("12") << QByteArray("018");
    QTest::newRow("empty") << "" << QByteArray("00") << QByteArray("000");
    QTest::newRow("text without a number") << "abc" << QByteArray("00") << QByteArray("000");
    QTest::newRow("number then text") << "18号" << QByteArray("12") << QByteArray("018");
    QTest::newRow("leading blanks") << " \t18" << QByteArray("12") << QByteArray("018");
    QTest::newRow("blank inside ends it") << "1 8" << QByteArray("01") << QByteArray("001");
    QTest::newRow("plus sign") << "+7" << QByteArray("07") << QByteArray("007");
    QTest::newRow("hex notation is not read") << "0x1A" << QByteArray("00") << QByteArray("000");
    QTest::newRow("full-width digits") << "１８" << QByteArray("00") << QByteArray("000");
    // A tie goes to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. The k560 text is not
    // rounded and keeps the point as one of its three characters.
    QTest::newRow("half to even, down") << "2.5" << QByteArray("02") << QByteArray("2.5");
    QTest::newRow("half to even, up") << "3.5" << QByteArray("04") << QByteArray("3.5");
    QTest::newRow("18.5") << "18.5" << QByteArray("12") << QByteArray("8.5");
    QTest::newRow("above half") << "18.51" << QByteArray("13") << QByteArray(".51");
    QTest::newRow("below half") << "18.49" << QByteArray("12") << QByteArray(".49");
    // Fraction zeros go before the text is cut; cutting 18.000 as typed would give 000.
    QTest::newRow("trailing fraction zeros") << "18.000" << QByteArray("12") << QByteArray("018");
    QTest::newRow("point first") << ".5" << QByteArray("00") << QByteArray("0.5");
    QTest::newRow("point alone") << "." << QByteArray("00") << QByteArray("000");
    // Negatives wrap upwards: -1 + 256 = 255, or FF. In k560 the sign counts as a character, so
    // the filling zero lands in front of it.
    QTest::newRow("minus one") << "-1" << QByteArray("FF") << QByteArray("0-1");
    QTest::newRow("minus 255") << "-255" << QByteArray("01") << QByteArray("255");
    QTest::newRow("minus zero") << "-0" << QByteArray("00") << QByteArray("000");
    QTest::newRow("small negative rounds to 0") << "-0.4" << QByteArray("00") << QByteArray("0.4");
    QTest::newRow("exponent") << "1.5e1" << QByteArray("0F") << QByteArray("015");
    QTest::newRow("exponent 1e3") << "1E3" << QByteArray("E8") << QByteArray("000");
    QTest::newRow("negative exponent") << "1e-5" << QByteArray("00") << QByteArray("001");
    QTest::newRow("exponent without digits") << "18e" << QByteArray("12") << QByteArray("018");
    // The number is 7 followed by a huge run of zeros, so it is divisible by 256 and ends in 000;
    // the exponent is too large to write the digits out.
    QTest::newRow("huge exponent")
        << "7e999999999999999999" << QByteArray("00") << QByteArray("000");
    QTest::newRow("tiny") << "7e-999999999999999999" << QByteArray("00") << QByteArray("007");
    QTest::newRow("beyond 64 bits")
        << "99999999999999999999999" << QByteArray("FF") << QByteArray("999");
    // The value is 2^65 + 2.5. The tie rounds to the even 2^65 + 2, which leaves 2 modulo 256. A
    // double could not hold the low digits at this size.
    QTest::newRow("beyond 64 bits, halfway")
        << "36893488147419103234.5" << QByteArray("02") << QByteArray("4.5");
}

void TestKind::machinePrefix()
{
    QFETCH(QString, machineText);
    QTEST(quorvel::machinePrefix(OutputKind::K340, machineText), "k340");
    QTEST(quorvel::machinePrefix(OutputKind::K560, machineText), "k560");
}

void TestKind::standardDataHasNoPrefix()
{
    // QByteArray compares null and empty as equal, so either result passes.
    QCOMPARE(quorvel::machinePrefix(OutputKind::StandardData, QStringLiteral("18")), QByteArray());
}

void TestKind::listingNumber_data()
{
    QTest::addColumn<qint64>("line");
    QTest::addColumn<QString>("number");

    QTest::newRow("1") << qint64(1) << "00001";
    QTest::newRow("7") << qint64(7) << "00007";
    QTest::newRow("99999") << qint64(99999) << "99999";
    QTest::newRow("100000") << qint64(100000) << "00000";
    QTest::newRow("123456") << qint64(123456) << "23456";
    // 2^33 is 8589934592, whose last five digits are 34592; cut to 32 bits the line would be 0 and
    // give 00000.
    QTest::newRow("beyond 32 bits") << (qint64(1) << 33) << "34592";
}

void TestKind::listingNumber()
{
    QFETCH(qint64, line);
    QTEST(quorvel::listingNumber(line), "number");
}

void TestKind::intermediateName_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("name");

    QTest::newRow("K340") << OutputKind::K340 << QTime(15, 38, 24) << "K340Hex_153824.txt";
    QTest::newRow("K560") << OutputKind::K560 << QTime(15, 38, 24) << "K560Hex_153824.txt";
    QTest::newRow("standard data") << OutputKind::StandardData << QTime(15, 38, 24) << "153824.txt";
    // Hour, minute and second are each padded to two digits, which keeps the time part six
    // characters long.
    QTest::newRow("two digits each") << OutputKind::StandardData << QTime(9, 5, 7) << "090507.txt";
    QTest::newRow("milliseconds ignored")
        << OutputKind::K340 << QTime(23, 59, 59, 999) << "K340Hex_235959.txt";
}

void TestKind::intermediateName()
{
    QFETCH(OutputKind, kind);
    QFETCH(QTime, time);
    QTEST(quorvel::intermediateFileName(quorvel::kindSettings(kind), time), "name");
}

void TestKind::recordName_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QString>("name");

    QTest::newRow("K340") << OutputKind::K340 << "K340Hex_End.txt";
    QTest::newRow("K560") << OutputKind::K560 << "K560Hex_End.txt";
}

void TestKind::recordName()
{
    QFETCH(OutputKind, kind);
    QTEST(quorvel::recordFileName(quorvel::kindSettings(kind)), "name");
}

QTEST_GUILESS_MAIN(TestKind)
#include "tst_kind.moc"
