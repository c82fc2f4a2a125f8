#include "kernels/dispatch.h"
#include "records/errdata.h"
#include "records/recordfaulttext.h"

#include <QTest>

// Qt Test calls a slot once per row of the table filled by the slot of the same name ending in
// _data. Such pairs must keep matching names and column names, as QFETCH finds values by name at
// run time. unknownMachineType() has no table and runs once.
class TestErrData : public QObject
{
    Q_OBJECT

private slots:
    void record_data();
    void record();
    void unknownMachineType();
    void reason_data();
    void reason();
    void pieceTest_data();
    void pieceTest();
};

void TestErrData::record_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("machineType");
    QTest::addColumn<bool>("bad");

    // Machine type 0: prefix(2) digits(6) year(2) month day hour minute, end mark AA.
    QTest::newRow("K340 good") << "120012340608311200AA" << 0 << false;
    // Counted from 1, the month stands at 11-12, the day at 13-14, the hour at 15-16 and the
    // minute at 17-18: 12 001234 06 13 31 12 00 AA has month 13. The bounds are tested from both
    // sides, so 12 passes and 13 fails.
    QTest::newRow("K340 month 13") << "120012340613311200AA" << 0 << true;
    QTest::newRow("K340 month 00") << "120012340600311200AA" << 0 << true;
    QTest::newRow("K340 month 12") << "120012340612311200AA" << 0 << false;
    QTest::newRow("K340 day 00") << "120012340608001200AA" << 0 << true;
    QTest::newRow("K340 day 32") << "120012340608321200AA" << 0 << true;
    QTest::newRow("K340 hour 24") << "120012340608312400AA" << 0 << true;
    QTest::newRow("K340 hour 23 minute 59") << "120012340608312359AA" << 0 << false;
    QTest::newRow("K340 minute 60") << "120012340608311260AA" << 0 << true;
    QTest::newRow("K340 every field at its lower bound") << "120012340601010000AA" << 0 << false;
    QTest::newRow("K340 every field at its upper bound") << "120012340612312359AA" << 0 << false;
    // The day is held against 01-31 whatever the month, so a date that no calendar has still
    // passes.
    QTest::newRow("K340 31 February passes") << "120012340602311200AA" << 0 << false;
    QTest::newRow("K340 hex prefix") << "1A0012340608311200AA" << 0 << false;
    QTest::newRow("K340 any prefix") << "zz0012340608311200AA" << 0 << false;
    QTest::newRow("K340 letter at 3") << "12A012340608311200AA" << 0 << true;
    QTest::newRow("K340 letter at 8") << "1200123A0608311200AA" << 0 << true;
    QTest::newRow("K340 letter in year") << "12001234A608311200AA" << 0 << true;
    QTest::newRow("K340 letter at 18") << "12001234060831120AAA" << 0 << true;
    QTest::newRow("K340 blank inside") << "1200 2340608311200AA" << 0 << true;
    // The end mark counts in either case, also mixed.
    QTest::newRow("K340 end mark aa") << "120012340608311200aa" << 0 << false;
    QTest::newRow("K340 end mark Aa") << "120012340608311200Aa" << 0 << false;
    QTest::newRow("K340 end mark AB") << "120012340608311200AB" << 0 << true;
    QTest::newRow("K340 one short") << "120012340608311200A" << 0 << true;
    QTest::newRow("K340 one long") << "120012340608311200AAA" << 0 << true;
    QTest::newRow("K340 empty") << "" << 0 << true;
    QTest::newRow("K340 short record from a short piece") << "1212345AA" << 0 << true;
    // A blank at the end does not count towards the length: 21 characters are taken as 20, and the
    // fields keep their places.
    QTest::newRow("K340 trailing blank") << "120012340608311200AA " << 0 << false;
    // Trimmed, this is the good record of 20 characters, yet it is bad, since blanks in front
    // still move the fields. With two of them the hour's place 15-16 holds 31 and the end mark's
    // place 19-20 holds 00.
    QTest::newRow("K340 blanks both ends") << "  120012340608311200AA  " << 0 << true;
    QTest::newRow("K340 leading blank shifts fields") << " 12001234060831120AA" << 0 << true;
    // The character at 18 is a full-width zero. It is a digit by its Unicode class, so a test such
    // as QChar::isDigit() would take it; only 0 to 9 in ASCII may pass.
    QTest::newRow("K340 non-Latin-1 character") << "12001234060831120０AA" << 0 << true;
    QTest::newRow("K340 layout under type 1") << "120012340608311200AA" << 1 << true;

    // Machine type 1: prefix(3) free(8) year(2) month day hour minute second, no end mark.
    QTest::newRow("K560 good") << "01812345678060831120059" << 1 << false;
    // Places 1-11 are free in this layout; the digit test starts with the year at 12.
    QTest::newRow("K560 letters in 1-11") << "ABCDEFGHIJK060831120059" << 1 << false;
    QTest::newRow("K560 every field at its lower bound") << "01812345678060100000000" << 1 << false;
    QTest::newRow("K560 every field at its upper bound") << "01812345678061231235959" << 1 << false;
    // Unlike machine type 0, this type takes day 00; its day range is 00-31.
    QTest::newRow("K560 day 00 passes") << "01812345678060800120059" << 1 << false;
    QTest::newRow("K560 day 32") << "01812345678060832120059" << 1 << true;
    QTest::newRow("K560 month 00") << "01812345678060031120059" << 1 << true;
    QTest::newRow("K560 month 13") << "01812345678061331120059" << 1 << true;
    QTest::newRow("K560 hour 24") << "01812345678060831240059" << 1 << true;
    QTest::newRow("K560 minute 60") << "01812345678060831126059" << 1 << true;
    QTest::newRow("K560 second 60") << "01812345678060831120060" << 1 << true;
    QTest::newRow("K560 letter in year") << "0181234567806A831120059" << 1 << true;
    QTest::newRow("K560 letter at 23") << "0181234567806083112005A" << 1 << true;
    QTest::newRow("K560 one short") << "0181234567806083112005" << 1 << true;
    QTest::newRow("K560 one long") << "018123456780608311200590" << 1 << true;
    QTest::newRow("K560 trailing blank") << "01812345678060831120059 " << 1 << false;
    QTest::newRow("K560 layout under type 0") << "01812345678060831120059" << 0 << true;
}

void TestErrData::record()
{
    QFETCH(QString, record);
    QFETCH(int, machineType);
    QFETCH(bool, bad);

    // The table holds the type as int so that rows can use plain literals; the cast gives the
    // tested functions the qint16 they are called with.
    QCOMPARE(quorvel::ErrData(record, qint16(machineType)), bad);
    // Asked why, a bad record always has a reason and a good one none.
    QCOMPARE(quorvel::recordFault(record.toLatin1(), qint16(machineType)).has_value(), bad);
}

// Both records are good under their own types, 0 and 1. A type without a layout, below or above
// those, makes any record bad instead of letting it through untested.
void TestErrData::unknownMachineType()
{
    QVERIFY(quorvel::ErrData(QStringLiteral("120012340608311200AA"), qint16(-1)));
    QVERIFY(quorvel::ErrData(QStringLiteral("01812345678060831120059"), qint16(2)));
}

// Qt Test stores a bare string literal as a QString, read as UTF-8. The reasons can therefore stay
// literals, while each record needs its explicit QByteArray to match the column's type.
void TestErrData::reason_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("machineType");
    QTest::addColumn<QString>("reason");

    QTest::newRow("K340 month 13")
        << QByteArray("120012340613311200AA") << 0 << "第 1234 行：月份 13 不在 01–12 之间";
    QTest::newRow("K340 day 00") << QByteArray("120012340608001200AA") << 0
                                 << "第 1234 行：日 00 不在 01–31 之间";
    QTest::newRow("K340 hour 24") << QByteArray("120012340608312400AA") << 0
                                  << "第 1234 行：小时 24 不在 00–23 之间";
    QTest::newRow("K340 minute 60")
        << QByteArray("120012340608311260AA") << 0 << "第 1234 行：分钟 60 不在 00–59 之间";
    // The first character that is no digit, counted from 1 in the record.
    QTest::newRow("K340 letter at 3")
        << QByteArray("12A012340608311200AA") << 0 << "第 1234 行：第 3 个字符 A 不是数字";
    // X stands at 8 and Y at 10; only the first is reported.
    QTest::newRow("K340 two letters")
        << QByteArray("1200123X0Y08311200AA") << 0 << "第 1234 行：第 8 个字符 X 不是数字";
    // A blank is named by a word and a control character by its hexadecimal code, since neither
    // would be visible in the message.
    QTest::newRow("K340 blank inside")
        << QByteArray("1200 2340608311200AA") << 0 << "第 1234 行：第 5 个字符 空格 不是数字";
    QTest::newRow("K340 control character")
        << QByteArray("1200\t2340608311200AA") << 0 << "第 1234 行：第 5 个字符 \\x09 不是数字";
    // A digit fault goes before a range fault further on.
    QTest::newRow("K340 letter and month 13")
        << QByteArray("12A012340613311200AA") << 0 << "第 1234 行：第 3 个字符 A 不是数字";
    QTest::newRow("K340 end mark AB")
        << QByteArray("120012340608311200AB") << 0 << "第 1234 行：结束标记 AB 不是 AA";
    QTest::newRow("K340 one short") << QByteArray("120012340608311200A") << 0
                                    << "第 1234 行：去掉首尾空格后长 19 个字符，应为 20 个";
    QTest::newRow("K340 empty") << QByteArray() << 0
                                << "第 1234 行：去掉首尾空格后长 0 个字符，应为 20 个";
    // The length is judged before the fields: 20 characters trim to 19, and that is the reason
    // given, although the shifted month place 11-12 also holds 60.
    QTest::newRow("K340 leading blank") << QByteArray(" 12001234060831120AA") << 0
                                        << "第 1234 行：去掉首尾空格后长 19 个字符，应为 20 个";
    QTest::newRow("K560 second 60")
        << QByteArray("01812345678060831120060") << 1 << "第 1234 行：秒 60 不在 00–59 之间";
    // The range in the message follows the machine type: 00-31 here, 01-31 for type 0.
    QTest::newRow("K560 day 32") << QByteArray("01812345678060832120059") << 1
                                 << "第 1234 行：日 32 不在 00–31 之间";
    QTest::newRow("K560 one long") << QByteArray("018123456780608311200590") << 1
                                   << "第 1234 行：去掉首尾空格后长 24 个字符，应为 23 个";
    QTest::newRow("no layout") << QByteArray("120012340608311200AA") << 2
                               << "第 1234 行：这种机器类型没有记录格式";
}

void TestErrData::reason()
{
    QFETCH(QByteArray, record);
    QFETCH(int, machineType);
    QFETCH(QString, reason);

    const std::optional<quorvel::RecordFault> fault =
        quorvel::recordFault(record, qint16(machineType));
    // QVERIFY leaves the function on failure, so the dereference below is reached only with a
    // fault present. The 1234 passed there is the line number written into every expected text.
    QVERIFY(fault);
    QCOMPARE(quorvel::badRecordText(1234, *fault), reason);
}

// The column covered says whether the piece alone can decide the verdict, given this prefix and
// suffix. The column bad is the verdict on the three parts joined, so it holds for uncovered rows
// too.
void TestErrData::pieceTest_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<QByteArray>("suffix");
    QTest::addColumn<bool>("covered");
    QTest::addColumn<bool>("bad");

    QTest::newRow("K340 good") << 0 << QByteArray("12") << QByteArray("0012340608311200")
                               << QByteArray("AA") << true << false;
    QTest::newRow("K340 hex prefix") << 0 << QByteArray("FF") << QByteArray("0012340612312359")
                                     << QByteArray("AA") << true << false;
    QTest::newRow("K340 month 13") << 0 << QByteArray("12") << QByteArray("0012340613311200")
                                   << QByteArray("AA") << true << true;
    QTest::newRow("K340 minute 60") << 0 << QByteArray("12") << QByteArray("0012340608311260")
                                    << QByteArray("AA") << true << true;
    QTest::newRow("K340 letter at 3") << 0 << QByteArray("12") << QByteArray("A012340608311200")
                                      << QByteArray("AA") << true << true;
    // 2 + 5 + 2 characters make 9, not 20, so this size is not covered.
    QTest::newRow("K340 short piece")
        << 0 << QByteArray("12") << QByteArray("12345") << QByteArray("AA") << false << true;
    // The size fits, but the suffix is no end mark: coverage depends on the fixed parts as well as
    // on the piece's size.
    QTest::newRow("K340 end mark AB") << 0 << QByteArray("12") << QByteArray("0012340608311200")
                                      << QByteArray("AB") << false << true;
    // A blank in front would be trimmed from the joined record, leaving 19 characters, so this
    // prefix is not covered.
    QTest::newRow("K340 blank prefix") << 0 << QByteArray(" 2") << QByteArray("0012340608311200")
                                       << QByteArray("AA") << false << true;
    QTest::newRow("K560 good") << 1 << QByteArray("018") << QByteArray("12345678060831120059")
                               << QByteArray() << true << false;
    QTest::newRow("K560 letters in the untested part")
        << 1 << QByteArray("0-5") << QByteArray("abcdefgh061231235959") << QByteArray() << true
        << false;
    QTest::newRow("K560 day 00 passes")
        << 1 << QByteArray("018") << QByteArray("12345678060800120059") << QByteArray() << true
        << false;
    QTest::newRow("K560 second 60") << 1 << QByteArray("018") << QByteArray("12345678060831120060")
                                    << QByteArray() << true << true;
    // The joined record is bad because it trims to 22 characters. The piece's test must reach the
    // same verdict by another way: the blank stands where the last digit of the second belongs.
    QTest::newRow("K560 blank at the end")
        << 1 << QByteArray("018") << QByteArray("1234567806083112005 ") << QByteArray() << true
        << true;
    QTest::newRow("K560 two-digit prefix")
        << 1 << QByteArray("18") << QByteArray("12345678060831120059") << QByteArray() << false
        << true;
}

// A piece tested on its own gives what the whole record's test gives.
void TestErrData::pieceTest()
{
    QFETCH(int, machineType);
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, piece);
    QFETCH(QByteArray, suffix);
    QFETCH(bool, covered);
    QFETCH(bool, bad);

    const qint16 type = qint16(machineType);
    // The joined record gives the reference verdict that the piece's test has to match.
    QCOMPARE(quorvel::isBadRecord(prefix + piece + suffix, type), bad);
    const quorvel::PieceTest test(type, prefix, suffix);
    QCOMPARE(test.covers(piece.size()), covered);
    // isBad() receives a pointer without a length, so it may be called only for a size that
    // covers() has accepted.
    if (covered) {
        // Each kernel set's digit test.
        QCOMPARE(test.isBad<quorvel::kernels::Scalar>(piece.constData()), bad);
#if defined(QUORVEL_X86_KERNELS)
        QCOMPARE(test.isBad<quorvel::kernels::Sse2>(piece.constData()), bad);
#endif
    }
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestErrData)
#include "tst_errdata.moc"
