#include "commonline.h"

#include "dumpfixture.h"
#include "kernels/dispatch.h"

#include <QTest>

using quorvel::CommonRecordData;
using quorvel::KernelSet;

namespace {

using LineCheck = qsizetype (*)(const char *at);
using RecordLineReader = qsizetype (*)(const char *at, char first, char second,
                                       CommonRecordData &data);

} // namespace

Q_DECLARE_METATYPE(LineCheck)
Q_DECLARE_METATYPE(RecordLineReader)

// A common line's reading by each kernel set this processor runs: whether the line is a whole
// record, for the record kinds also its data upper-cased and where the delimiter's first two
// characters stand in it. Every set must give what the line plainly says, or 0 (take the general
// way) for a whole record; the wide sets must take the whole records, or their step is dead.
class TestCommonLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsWhatTheLineSays_data();
    void readsWhatTheLineSays();
};

void TestCommonLine::initTestCase()
{
    DUMPFIXTURE_SKIP_UNLESS_KERNELS_RUN();
}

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
    QTest::addColumn<LineCheck>("check");
    QTest::addColumn<RecordLineReader>("reader");
    QTest::addColumn<bool>("mayDecline");  // 0 is a valid answer for a whole record
    QTest::addColumn<QByteArray>("line");  // with its line end
    QTest::addColumn<qsizetype>("length"); // 0: no whole common record line

    const QByteArray records = "AA0012340608311200AA001235060831";
    const QByteArray letters = "ABCDEF0123456789ABCDEFAA23456789";
    const QByteArray whole = dumpfixture::recordLine(records);
    const QByteArray lettersLine = dumpfixture::recordLine(letters);
    QByteArray wrongSum = whole;
    wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';
    // Off by 16: only a sum compared on all eight bits sees it.
    QByteArray wrongHighSum = whole;
    wrongHighSum[41] = wrongHighSum[41] == '1' ? '2' : '1';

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
        {"wrong checksum's high digit", wrongHighSum + "\r\n", 0},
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
    // The set QUORVEL_KERNELS names (as each of this suite's ctest entries does), else all.
    const std::optional<KernelSet> named = quorvel::kernelSetFromEnvironment().set;
    const QList<KernelSet> sets = qEnvironmentVariableIsEmpty(quorvel::KernelsVariable)
                                      ? quorvel::availableKernelSets()
                                      : QList<KernelSet>{*named};
    for (const KernelSet set : sets) {
        const QByteArray setName = quorvel::kernelSetName(set).toByteArray();
        quorvel::kernels::withKernels(set, [&](auto kernels) {
            using Kernels = decltype(kernels);
            for (const Case &c : cases)
                QTest::addRow("%s, %s", setName.constData(), c.name)
                    << LineCheck(Kernels::wholeCommonLine)
                    << RecordLineReader(Kernels::wholeCommonRecordLine)
                    << (set == KernelSet::Scalar) << c.line << c.length;
        });
    }
}

void TestCommonLine::readsWhatTheLineSays()
{
    QFETCH(LineCheck, check);
    QFETCH(RecordLineReader, reader);
    QFETCH(bool, mayDecline);
    QFETCH(QByteArray, line);
    QFETCH(qsizetype, length);

    QVERIFY(line.size() >= quorvel::CommonLineReach);
    const auto declined = [&](qsizetype answer) { return mayDecline && answer == 0; };
    const qsizetype checked = check(line.constData());
    if (!declined(checked))
        QCOMPARE(checked, length);
    CommonRecordData data;
    const qsizetype read = reader(line.constData(), 'A', 'A', data);
    if (declined(read))
        return;
    QCOMPARE(read, length);
    if (length == 0)
        return;
    const QByteArray upperData =
        line.sliced(quorvel::CommonDataPosition, quorvel::CommonDataLength).toUpper();
    QCOMPARE(QByteArray(data.text, quorvel::CommonDataLength), upperData);
    QCOMPARE(data.pairs, pairsIn(upperData));
}

QTEST_APPLESS_MAIN(TestCommonLine)
#include "tst_commonline.moc"
