/*
 * Gives hand-built Intel HEX lines to the kernel functions that read common lines, and compares
 * the answers with results written beside each line or worked out here character by character. The
 * _data functions turn each tested kernel set's functions into plain function pointers and store
 * them in the table rows, so the test bodies need not know which set they run. One test reads
 * single lines; the other passes several joined lines to a RecordingSink, which lends buffers in
 * room() and learns in taken() how much of them was used. Rows of the scalar set carry a flag that
 * lets them answer 0, which the bodies accept before comparing anything else.
 */
#include "input/commonline.h"

#include "dumpfixture.h"
#include "kernels/dispatch.h"

#include <QTest>

using quorvel::CommonLines;
using quorvel::CommonRecordData;
using quorvel::KernelSet;
using quorvel::LetterCase;
using quorvel::kernels::CommonRowSink;

namespace {

using LineCheck = qsizetype (*)(const char *at);
using RecordLineReader = qsizetype (*)(const char *at, char first, char second,
                                       CommonRecordData &data);
using DataLinesTaker = CommonLines (*)(QByteArrayView text, qint64 startLimit, qint64 firstLine,
                                       CommonRowSink &rows);

// Keeps what a kernel hands over, in room of its own.
class RecordingSink final : public CommonRowSink
{
public:
    RecordingSink(bool hasRoom, LetterCase letters)
        : letters(letters)
        , m_hasRoom(hasRoom)
    {}

    // Each call replaces both buffers, so the sink holds one batch only: a second call would drop
    // what the first received. The pointers handed out stay good until then, as taken() only
    // shortens the arrays.
    Room room(qsizetype lines) override
    {
        // An empty Room is the refusal; the row without room expects that no line is taken after
        // it.
        if (!m_hasRoom)
            return {};
        text = QByteArray(lines * quorvel::CommonDataLineLength, '\0');
        packed = QByteArray(lines * quorvel::CommonDataLength / 2, '\0');
        return {text.data(), reinterpret_cast<uchar *>(packed.data()), letters};
    }
    // Room may have been asked for more lines than were taken, so the unused tail is cut off.
    // Without that, the comparison with the expected bytes would fail on the zeros left there.
    void taken(qint64 first, qsizetype lines, LetterCase cases) override
    {
        firstLine = first;
        text.truncate(lines * quorvel::CommonDataLineLength);
        packed.truncate(lines * quorvel::CommonDataLength / 2);
        letters = cases;
    }

    QByteArray text;
    QByteArray packed;
    // Stays -1 until taken() is called, a number that no test passes in.
    qint64 firstLine = -1;
    // Starts as the case settled before the call, which room() passes on, and ends as the case
    // that taken() reports.
    LetterCase letters;

private:
    const bool m_hasRoom;
};

} // namespace

// The macro specialises a Qt template, so these lines have to stand outside the unnamed namespace
// that declares the types.
Q_DECLARE_METATYPE(LineCheck)
Q_DECLARE_METATYPE(RecordLineReader)
Q_DECLARE_METATYPE(DataLinesTaker)
Q_DECLARE_METATYPE(LetterCase)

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
    void handsDataLinesToTheSink_data();
    void handsDataLinesToTheSink();
};

// A skip here keeps the other tests and their _data functions from running, and testedSets()
// relies on that.
void TestCommonLine::initTestCase()
{
    DUMPFIXTURE_SKIP_UNLESS_KERNELS_RUN();
}

namespace {

// The places where "AA" starts in a line's upper-cased data.
quint32 pairsIn(const QByteArray &upperData)
{
    // Bit i stands for a pair starting at character i. Pairs may overlap: data ending in 083AAA
    // has its last three letters at 29 to 31 and sets bits 29 and 30. With 32 characters of data
    // the highest possible bit is 30, so the mask fits.
    quint32 pairs = 0;
    for (qsizetype i = 0; i + 1 < upperData.size(); ++i)
        pairs |= quint32(upperData[i] == 'A' && upperData[i + 1] == 'A') << i;
    return pairs;
}

// Overwrites characters and keeps the length, so the rest of the record stays in its place.
QByteArray with(QByteArray line, qsizetype at, const QByteArray &text)
{
    return line.replace(at, text.size(), text);
}

// The sets to test: the one QUORVEL_KERNELS names (as each of this suite's ctest entries does),
// else all.
QList<KernelSet> testedSets()
{
    if (qEnvironmentVariableIsEmpty(quorvel::KernelsVariable))
        return quorvel::availableKernelSets();
    // The set has a value here, since initTestCase() has skipped the suite otherwise.
    return {*quorvel::kernelSetFromEnvironment().set};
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
    // The right checksum is 7F: count and data add up to 641, which is 81 in the low eight bits,
    // and 7F completes it to 100. The last digit is changed to one that surely differs, giving 70.
    wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';
    // Off by 16: only a sum compared on all eight bits sees it.
    QByteArray wrongHighSum = whole;
    // Position 41 holds the checksum's first digit, so 7F becomes 1F and the low digit still
    // agrees.
    wrongHighSum[41] = wrongHighSum[41] == '1' ? '2' : '1';

    struct Case
    {
        const char *name;
        QByteArray line;
        // A record of 16 bytes has 43 characters: the colon, 8 digits of count, address and type,
        // 32 of data and 2 of checksum. Its line end makes that 45 or 44.
        qsizetype length;
    };
    // Some wrong characters are chosen so that the checksum alone would not give them away. P,
    // 0xb0 and 0x10 each replace a 0 and have four zero low bits, so a reader that used only those
    // bits would still find the sum right. The rows without a proper line end are padded to the
    // full 45 bytes for the same reason as the LF row, whose extra colon begins a next line.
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
    for (const KernelSet set : testedSets()) {
        const QByteArray setName = quorvel::kernelSetName(set).toByteArray();
        // The lambda is instantiated for the set's own type, which is known only inside it; the
        // function pointers carry the choice out to the rows.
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

    // The functions get a pointer and no length, so a shorter line would let them read past its
    // end.
    QVERIFY(line.size() >= quorvel::CommonLineReach);
    // Excuses only the answer 0. A scalar function that returns any other length is held to the
    // expected one.
    const auto declined = [&](qsizetype answer) { return mayDecline && answer == 0; };
    const qsizetype checked = check(line.constData());
    if (!declined(checked))
        QCOMPARE(checked, length);
    CommonRecordData data;
    // pairsIn() looks for the same two characters, so the two must change together. They are given
    // in upper case because the pairs are sought in upper-cased data.
    const qsizetype read = reader(line.constData(), 'A', 'A', data);
    if (declined(read))
        return;
    QCOMPARE(read, length);
    if (length == 0)
        return;
    // For the lower-case row this turns the aa at 22 into AA, so the reader must report bit 22
    // there as it does for the upper-case row.
    const QByteArray upperData =
        line.sliced(quorvel::CommonDataPosition, quorvel::CommonDataLength).toUpper();
    QCOMPARE(QByteArray(data.text, quorvel::CommonDataLength), upperData);
    QCOMPARE(data.pairs, pairsIn(upperData));
}

void TestCommonLine::handsDataLinesToTheSink_data()
{
    QTest::addColumn<DataLinesTaker>("take");
    QTest::addColumn<bool>("mayDecline"); // taking no line is a valid answer
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<qint64>("startLimit");
    QTest::addColumn<bool>("hasRoom");
    QTest::addColumn<LetterCase>("lettersBefore");
    QTest::addColumn<qsizetype>("taken");
    QTest::addColumn<LetterCase>("lettersAfter");

    // The data has no letters but the checksum is F4. Rows that expect such lines to leave the
    // case open, or to follow lower-case ones, thus also show that only the data's letters count.
    const QByteArray digits = dumpfixture::recordLine("00112233445566778899001122334455");
    const QByteArray upper = dumpfixture::recordLine("ABCDEF0123456789ABCDEF0123456789");
    const QByteArray lower = upper.toLower();
    // Changes the case of the first three data characters and no value, so the checksum still
    // holds and the line can be refused for its mixed letters alone.
    const QByteArray mixed = QByteArray(upper).replace(9, 3, "abc");
    QByteArray wrongSum = digits;
    wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';
    // Far beyond the length of any text here, so it limits nothing.
    constexpr qint64 All = 1 << 20;
    constexpr auto Undecided = LetterCase::Undecided;
    constexpr auto Upper = LetterCase::Upper;
    constexpr auto Lower = LetterCase::Lower;

    struct Case
    {
        const char *name;
        QByteArrayList lines;
        QByteArray lineEnd;
        qint64 startLimit;
        bool hasRoom;
        LetterCase before;
        qsizetype taken;
        LetterCase after;
    };
    // With CR LF the lines start at 0, 45 and 90, so a limit of 46 admits the first two, and the
    // second may run on past it. With LF they start at 0, 44 and 88 in a text of 132 bytes, which
    // leaves 44 bytes for the last where the check reads 45.
    const QList<Case> cases{
        {"digits leave the case open",
         {digits, digits},
         "\r\n",
         All,
         true,
         Undecided,
         2,
         Undecided},
        // The last line ends one byte short of what the check of a line reads.
        {"LF line ends", {digits, upper, digits}, "\n", All, true, Undecided, 2, Upper},
        {"first letters settle the case",
         {digits, upper, upper},
         "\r\n",
         All,
         true,
         Undecided,
         3,
         Upper},
        {"stops at the other case", {upper, lower, upper}, "\r\n", All, true, Undecided, 1, Upper},
        {"lower case settled before", {lower, digits}, "\r\n", All, true, Lower, 2, Lower},
        {"upper case against lower settled before", {upper}, "\r\n", All, true, Lower, 0, Lower},
        {"both cases in a line",
         {digits, mixed, digits},
         "\r\n",
         All,
         true,
         Undecided,
         1,
         Undecided},
        {"stops at a damaged line",
         {digits, wrongSum, digits},
         "\r\n",
         All,
         true,
         Undecided,
         1,
         Undecided},
        {"lines begun before the limit",
         {digits, digits, digits},
         "\r\n",
         46,
         true,
         Undecided,
         2,
         Undecided},
        {"no room for packed rows", {digits, digits}, "\r\n", All, false, Undecided, 0, Undecided},
    };
    for (const KernelSet set : testedSets()) {
        const QByteArray setName = quorvel::kernelSetName(set).toByteArray();
        quorvel::kernels::withKernels(set, [&](auto kernels) {
            using Kernels = decltype(kernels);
            for (const Case &c : cases)
                QTest::addRow("%s, %s", setName.constData(), c.name)
                    << DataLinesTaker(Kernels::takeCommonDataLines) << (set == KernelSet::Scalar)
                    << c.lines << c.lineEnd << c.startLimit << c.hasRoom << c.before << c.taken
                    << c.after;
        });
    }
}

// Standard data's whole common lines go to a sink: each line's data and CR LF, its data packed
// two digits a byte, numbered from the first line given, in one letter case.
void TestCommonLine::handsDataLinesToTheSink()
{
    QFETCH(DataLinesTaker, take);
    QFETCH(bool, mayDecline);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, lineEnd);
    QFETCH(qint64, startLimit);
    QFETCH(bool, hasRoom);
    QFETCH(LetterCase, lettersBefore);
    QFETCH(qsizetype, taken);
    QFETCH(LetterCase, lettersAfter);

    // Neither 0 nor the sink's initial -1, so a kernel that numbers lines from 0 or never reports
    // a number is noticed.
    constexpr qint64 FirstLine = 7;
    const QByteArray text = lines.join(lineEnd) + lineEnd;
    RecordingSink sink(hasRoom, lettersBefore);
    const CommonLines got = take(text, startLimit, FirstLine, sink);
    if (mayDecline && got.lines == 0)
        return;
    QCOMPARE(got.lines, taken);
    // All lines of a row are equally long, so the first one's length serves for each: two lines
    // with LF make 88 bytes.
    QCOMPARE(got.bytes, taken * (lines.front().size() + lineEnd.size()));
    // With no line taken, the sink need not have been told anything, so its contents are not
    // compared.
    if (taken == 0)
        return;
    QCOMPARE(sink.firstLine, FirstLine);
    QByteArray data;
    QByteArray packed;
    for (qsizetype line = 0; line < taken; ++line) {
        const QByteArray lineData =
            lines[line].sliced(quorvel::CommonDataPosition, quorvel::CommonDataLength);
        // CR LF is expected whatever the source's line end, so the LF row also checks that the
        // kernel writes the longer end.
        data += lineData + "\r\n";
        packed += QByteArray::fromHex(lineData);
    }
    QCOMPARE(sink.text, data);
    QCOMPARE(sink.packed, packed);
    QCOMPARE(sink.letters, lettersAfter);
}

// The tests only call functions on bytes in memory, so main() creates no application object.
QTEST_APPLESS_MAIN(TestCommonLine)
#include "tst_commonline.moc"
