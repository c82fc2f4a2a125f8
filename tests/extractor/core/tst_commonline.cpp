#include "commonline.h"

#include "dumpfixture.h"

#include <QTest>

using quorvel::CommonRecordData;

Q_DECLARE_METATYPE(quorvel::CommonRecordLineReader)

// A common line's reading for the record kinds: whether the line is a whole record, its data
// upper-cased, and where the delimiter's first two characters stand in it. The wide-register
// reading must give exactly what the other gives, and both what the line plainly says.
class TestCommonLine : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatTheLineSays_data();
    void readsWhatTheLineSays();
};

namespace {

// The places where "AA" starts in a line's upper-cased data.
quint32 pairsIn(const QByteArray &upperData)
{
    quint32 pairs = 0;
    for (qsizetype i = 0; i + 1 < upperData.size(); ++i)
        pairs |= quint32(upperData[i] == 'A' && upperData[i + 1] == 'A') << i;
    return pairs;
}

QByteArray with(QByteArray line, qsizetype at, const QByteArray &text)
{
    return line.replace(at, text.size(), text);
}

} // namespace

void TestCommonLine::readsWhatTheLineSays_data()
{
    QTest::addColumn<quorvel::CommonRecordLineReader>("reader");
    QTest::addColumn<QByteArray>("line");  // with its line end
    QTest::addColumn<qsizetype>("length"); // 0: no whole common record line

    const QByteArray records = "AA0012340608311200AA001235060831";
    const QByteArray letters = "ABCDEF0123456789ABCDEFAA23456789";
    const QByteArray whole = dumpfixture::recordLine(records);
    const QByteArray lettersLine = dumpfixture::recordLine(letters);
    QByteArray wrongSum = whole;
    wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';

    struct Case
    {
        const char *name;
        QByteArray line;
        qsizetype length;
    };
    const QList<Case> cases{
        {"CR LF", whole + "\r\n", 45},
        {"LF", whole + "\n:", 44},
        {"lone CR", whole + "\r0", 0},
        {"no line end", whole + "00", 0},
        {"letters", lettersLine + "\r\n", 45},
        {"lower-case letters", lettersLine.toLower() + "\r\n", 45},
        {"delimiter letters at the data's end",
         dumpfixture::recordLine("0012340608311200AA00123406083AAA") + "\r\n", 45},
        {"wrong checksum", wrongSum + "\r\n", 0},
        {"other record mark", "X" + whole.sliced(1) + "\r\n", 0},
        {"byte count 11", with(whole, 2, "1") + "\r\n", 0},
        {"letter no digit in the count", with(whole, 1, "G") + "\r\n", 0},
        {"letter no digit in the address", with(whole, 4, "P") + "\r\n", 0},
        {"letter no digit in the type", with(whole, 8, "g") + "\r\n", 0},
        {"byte from 0x80 in the data", with(whole, 17, "\xb0") + "\r\n", 0},
        {"control character in the data", with(whole, 35, "\x10") + "\r\n", 0},
        {"colon in the data's last character", with(whole, 40, ":") + "\r\n", 0},
        {"blank for the checksum's last digit", whole.chopped(1) + " \r\n", 0},
        {"letter no digit in the checksum", with(whole, 41, "Z") + "\r\n", 0},
    };
    QList<std::pair<const char *, quorvel::CommonRecordLineReader>> readers{
        {"usual registers", quorvel::wholeCommonRecordLine}};
    if (quorvel::processorHasWideRegisters())
        readers.append({"wide registers", quorvel::wholeCommonRecordLineWide});
    for (const auto &[readerName, reader] : readers) {
        for (const Case &c : cases)
            QTest::addRow("%s, %s", readerName, c.name) << reader << c.line << c.length;
    }
}

void TestCommonLine::readsWhatTheLineSays()
{
    QFETCH(quorvel::CommonRecordLineReader, reader);
    QFETCH(QByteArray, line);
    QFETCH(qsizetype, length);

    QVERIFY(line.size() >= quorvel::CommonLineReach);
    CommonRecordData data;
    QCOMPARE(reader(line.constData(), 'A', 'A', data), length);
    if (length == 0)
        return;
    const QByteArray upperData =
        line.sliced(quorvel::CommonDataPosition, quorvel::CommonDataLength).toUpper();
    QCOMPARE(QByteArray(data.text, quorvel::CommonDataLength), upperData);
    QCOMPARE(data.pairs, pairsIn(upperData));
}

QTEST_APPLESS_MAIN(TestCommonLine)
#include "tst_commonline.moc"
