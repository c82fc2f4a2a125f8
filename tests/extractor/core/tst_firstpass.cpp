/*
 * Runs dumps of hexadecimal record lines through the extraction and checks what comes out. A test
 * writes its dump into a fresh temporary folder, runs it for one kind of output, and compares the
 * result's fields, the listing, the files left in the folder and the messages. Many dumps are
 * repeated with several segment sizes, which must make no difference to the outcome. Damaged lines
 * are taken with a warning unless the request makes them errors, while a byte count that cannot be
 * read always refuses the dump; a refused run must leave the earlier files as they were.
 */
#include "dumpfixture.h"
#include "listing/listingmodel.h"
#include "output/outputkind.h"
#include "run/extraction.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using quorvel::ExtractionRequest;
using quorvel::ExtractionResult;
using quorvel::OutputKind;

namespace {

// Intermediate files are named after this time, so 15:38:24 gives 153824.txt. Being fixed, it lets
// the tests know the names beforehand, and makes two runs write to the same name.
const QTime RunTime(15, 38, 24);
const QByteArray EarlierRecords = "120012340608311200AA\r\n";
// Good in that its byte count can be read, which is what badLine needs of its neighbours. Its
// checksum does not hold: the bytes before it add up to 1FB, so 05 would match and not CC.
// damagedLinesAsErrors relies on that.
const QByteArray GoodLine = ":10000000AA0012340608311200AA00000000000000CC";

// Derives the listing from the intermediate file. "11\r\n22\r\n" splits at LF into "11\r", "22\r"
// and an empty piece; the empty piece is removed, the CR is chopped off each line, and numbers
// from 1 are put in front.
QStringList expectedListing(const QByteArray &intermediate)
{
    QByteArrayList lines = intermediate.split('\n');
    lines.removeLast();
    QStringList listing;
    for (int i = 0; i < lines.size(); ++i)
        listing << quorvel::listingNumber(i + 1) + "  " + QString::fromLatin1(lines[i].chopped(1));
    return listing;
}

} // namespace

// One object serves all the tests, so m_listing still holds the rows of an earlier run when the
// next begins. The checks for zero rows after a refusal therefore also show that old rows are
// gone.
class TestFirstPass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void dataField_data();
    void dataField();
    void sameSecondReplacesIntermediate();
    void badLine_data();
    void badLine();
    void damagedLines_data();
    void damagedLines();
    void damagedLinesAsErrors();
    void endRecord_data();
    void endRecord();
    void nonHexData_data();
    void nonHexData();
    void commonLines_data();
    void commonLines();
    void badLineQuotedWithEscapes_data();
    void badLineQuotedWithEscapes();
    void unreadableSource_data();
    void unreadableSource();
    void sourceNamedLikeAnOutput_data();
    void sourceNamedLikeAnOutput();
    void unwritableOutputFolder();
    void outputFolder();

private:
    ExtractionResult run(OutputKind kind, const QByteArray &dump, qint64 segmentSize = 0,
                         dumpfixture::LineWay way = dumpfixture::LineWay::Usual);
    ExtractionResult runOn(OutputKind kind, const QString &source, qint64 segmentSize = 0,
                           dumpfixture::LineWay way = dumpfixture::LineWay::Usual);
    QString intermediatePath(OutputKind kind) const;
    void checkStandardData(const QByteArray &dump, const QByteArray &intermediate,
                           qint64 segmentSize,
                           dumpfixture::LineWay way = dumpfixture::LineWay::Usual);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    quorvel::ListingModel m_listing;
};

void TestFirstPass::initTestCase()
{
    DUMPFIXTURE_SKIP_UNLESS_KERNELS_RUN();
}

void TestFirstPass::init()
{
    // Qt Test calls init before each test function and again for each row of its data. Assigning
    // the new folder destroys the earlier QTemporaryDir, which removes its folder, so the lists of
    // files the tests compare hold nothing from another row.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path();
}

ExtractionResult TestFirstPass::run(OutputKind kind, const QByteArray &dump, qint64 segmentSize,
                                    dumpfixture::LineWay way)
{
    // The dump lies in the same folder that receives the output, which is why dump.hex appears in
    // the expected lists of files. A second run in one test overwrites it.
    return runOn(kind, dumpfixture::writeFile(m_folder + "/dump.hex", dump), segmentSize, way);
}

ExtractionResult TestFirstPass::runOn(OutputKind kind, const QString &source, qint64 segmentSize,
                                      dumpfixture::LineWay way)
{
    const ExtractionRequest request{source, kind, QStringLiteral("18"), m_folder, RunTime};
    return dumpfixture::run(request, m_listing, segmentSize, way);
}

QString TestFirstPass::intermediatePath(OutputKind kind) const
{
    // Builds the expected path from the kind's settings and RunTime, the same values that the
    // request carries.
    return m_folder + '/' + quorvel::intermediateFileName(quorvel::kindSettings(kind), RunTime);
}

void TestFirstPass::dataField_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<QByteArray>("intermediate");
    QTest::addColumn<qint64>("segmentSize");
    // Every dump is entered once for each segment size with the same expected text, so wherever a
    // segment ends, inside a line or between CR and LF, it must not show.
    const auto add = [](const char *name, const QByteArray &dump, const QByteArray &intermediate) {
        for (const qint64 segmentSize : dumpfixture::SegmentSizes)
            QTest::addRow("%s, %s", name, dumpfixture::segmentName(segmentSize).constData())
                << dump << intermediate << segmentSize;
    };

    // The count 10 is hexadecimal for 16 bytes, so 32 characters are copied from the tenth on and
    // the last two, the checksum, are left. That 77 does not match the sum does not matter here: a
    // wrong checksum brings a warning, not a refusal.
    add("sixteen bytes, checksum not copied",
        QByteArray(":100000000102030405060708090A0B0C0D0E0F1077\r\n"),
        QByteArray("0102030405060708090A0B0C0D0E0F10\r\n"));
    // A line without data follows one with data: a dump without any is refused.
    add("end-of-file record", QByteArray(":0100000011FF\r\n:00000001FF\r\n"),
        QByteArray("11\r\n\r\n"));
    // A count of 2 with nothing after the ninth character gives an empty line, not a missing one,
    // so the lines of the intermediate file keep the numbers of the dump's.
    add("nine characters", QByteArray(":0100000011FF\r\n:02000000\r\n"), QByteArray("11\r\n\r\n"));
    // The count asks for 8 characters and 6 are there. All six are copied, the last two included,
    // though in a whole line they would be the checksum.
    add("shorter than its byte count", QByteArray(":04000000ABCD12\r\n"), QByteArray("ABCD12\r\n"));
    add("lower-case digits kept", QByteArray(":0a000000aabbccddeeff00112233ff\r\n"),
        QByteArray("aabbccddeeff00112233\r\n"));
    add("blanks after the checksum", QByteArray(":0200000012345F   \r\n"), QByteArray("1234\r\n"));
    // Blanks at the end of a line are dropped even where they fall within the 8 characters the
    // count asks for.
    add("blanks after short data", QByteArray(":04000000AB  \r\n"), QByteArray("AB\r\n"));
    // The 8 characters from the tenth on are "AB CD EF", the blanks counted among them, so 99
    // falls outside.
    add("blanks inside data kept", QByteArray(":04000000AB CD EF99\r\n"),
        QByteArray("AB CD EF\r\n"));
    add("a tab is no blank", QByteArray(":02000000AB\t\r\n"), QByteArray("AB\t\r\n"));
    add("address record gives its address", QByteArray(":020000040800F2\r\n"),
        QByteArray("0800\r\n"));
    add("record mark not tested", QByteArray("X0100000011FF\r\n"), QByteArray("11\r\n"));
    // FF is the largest count two digits can give: 255 bytes, 510 characters.
    add("byte count FF", ":FF000000" + QByteArray(510, '7') + "CC\r\n",
        QByteArray(510, '7') + "\r\n");
    // The count ends the data after ABCD; the ten thousand characters behind it are passed over up
    // to the line end, and the next line must still be found. The last line has no end of its own.
    add("line longer than any read", ":02000000ABCD" + QByteArray(10000, 'x') + "\r\n:0100000011FF",
        "ABCD\r\n11\r\n");
    add("long blank tail", ":04000000AB" + QByteArray(10000, ' ') + "\n:0100000011FF",
        "AB\r\n11\r\n");
    // Here the Z far behind makes the blanks no tail, so the full 8 characters are taken: AB and
    // six blanks. In the row above nothing follows the blanks, and AB alone is left.
    add("blanks kept before later text",
        ":04000000AB" + QByteArray(10000, ' ') + "Z\r:0100000011FF", "AB      \r\n11\r\n");
    add("Latin-1 bytes kept", QByteArray(":02000000\xe9\xff\x80\r\n"),
        QByteArray("\xe9\xff\x80\r\n"));
    // Line ends: LF, CR LF and a lone CR each end a line.
    add("LF", QByteArray(":0100000011FF\n:0100000022FF\n"), QByteArray("11\r\n22\r\n"));
    add("CR LF", QByteArray(":0100000011FF\r\n:0100000022FF\r\n"), QByteArray("11\r\n22\r\n"));
    add("CR", QByteArray(":0100000011FF\r:0100000022FF\r"), QByteArray("11\r\n22\r\n"));
    add("last line without end", QByteArray(":0100000011FF\n:0100000022FF"),
        QByteArray("11\r\n22\r\n"));
    add("empty line", QByteArray(":0100000011FF\n\n:0100000022FF\n"),
        QByteArray("11\r\n\r\n22\r\n"));
    add("blank line", QByteArray(":0100000011FF\r\n   \r\n:0100000022FF\r\n"),
        QByteArray("11\r\n\r\n22\r\n"));
    // The first CR ends the record, CR LF together ends an empty line after it: two ends, one
    // empty line between 11 and 22.
    add("CR CR LF is two ends", QByteArray(":0100000011FF\r\r\n:0100000022FF"),
        QByteArray("11\r\n\r\n22\r\n"));
    add("LF CR is two ends", QByteArray(":0100000011FF\n\r:0100000022FF"),
        QByteArray("11\r\n\r\n22\r\n"));
    // LF ends the record, then LF, CR LF and CR each end an empty line, so 11 is followed by three
    // empty lines.
    add("only line ends after data", QByteArray(":0100000011FF\n\n\r\n\r"),
        QByteArray("11\r\n\r\n\r\n\r\n"));
}

void TestFirstPass::dataField()
{
    QFETCH(QByteArray, dump);
    QFETCH(QByteArray, intermediate);
    QFETCH(qint64, segmentSize);
    checkStandardData(dump, intermediate, segmentSize);
}

void TestFirstPass::checkStandardData(const QByteArray &dump, const QByteArray &intermediate,
                                      qint64 segmentSize, dumpfixture::LineWay way)
{
    // A check that fails here returns from this helper and not from the test that called it; the
    // test is marked as failed all the same.
    const ExtractionResult result = run(OutputKind::StandardData, dump, segmentSize, way);
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(result.targetPath, intermediatePath(OutputKind::StandardData));
    QCOMPARE(dumpfixture::readFile(result.targetPath), intermediate);
    QCOMPARE(dumpfixture::listingLines(m_listing), expectedListing(intermediate));
    // Empty lines count towards the total as well: it equals the number of line ends in the
    // intermediate file.
    QCOMPARE(result.total, qint64(intermediate.count('\n')));
}

void TestFirstPass::sameSecondReplacesIntermediate()
{
    // Both runs carry the same RunTime and so write 153824.txt twice. The second replaces the
    // first, and the folder holds one intermediate file.
    ExtractionResult result = run(OutputKind::StandardData, ":0100000011FF\r\n");
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    result = run(OutputKind::StandardData, ":0100000022FF\r\n");
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(dumpfixture::readFile(result.targetPath), "22\r\n");
    QCOMPARE(dumpfixture::filesIn(m_folder), QStringList({"153824.txt", "dump.hex"}));
}

void TestFirstPass::badLine_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<qint64>("segmentSize");

    // The byte count is the second and third character of a line. In each of these at least one of
    // the two is missing or is no hexadecimal digit, and without the count the end of the data
    // cannot be told.
    const QList<QPair<const char *, QByteArray>> lines{
        {"mark alone", ":"},
        {"one digit", ":1"},
        {"letter G", ":1G00000011FF"},
        {"blank in the count", ": 100000011FF"},
        {"long line", ":ZZ" + QByteArray(100, 'x')},
    };
    for (const OutputKind kind : {OutputKind::StandardData, OutputKind::K340, OutputKind::K560}) {
        const QByteArray kindName = quorvel::kindSettings(kind).filePrefix;
        for (const auto &[name, line] : lines) {
            for (const qint64 segmentSize : {qint64(0), qint64(7), qint64(30)}) {
                QTest::addRow("%s%s, %s", kindName.constData(), name,
                              dumpfixture::segmentName(segmentSize).constData())
                    << kind << line << segmentSize;
            }
        }
    }
}

void TestFirstPass::badLine()
{
    QFETCH(OutputKind, kind);
    QFETCH(QByteArray, line);
    QFETCH(qint64, segmentSize);

    dumpfixture::writeFile(m_folder + "/K340Hex_End.txt", EarlierRecords);
    dumpfixture::writeFile(m_folder + "/K560Hex_End.txt", EarlierRecords);
    // The bad line stands second, between two that can be read, so the run has already taken data
    // when it meets the line and has to undo it. The blanks appended make the short lines longer
    // without giving them a count.
    const QByteArray dump = GoodLine + "\r\n" + line + "  \r\n" + GoodLine + "\r\n";

    const ExtractionResult result = run(kind, dump, segmentSize);
    QVERIFY(!result.ok);
    QVERIFY2(dumpfixture::errorText(result).contains("第 2 行"),
             qPrintable(dumpfixture::errorText(result)));
    // The message shortens a long line, so no more than its first 40 characters are looked for;
    // the limit of 120 on the whole message makes sure that the line of 103 characters was cut.
    QVERIFY2(dumpfixture::errorText(result).contains(QString::fromLatin1(line.left(40))),
             qPrintable(dumpfixture::errorText(result)));
    QVERIFY(dumpfixture::errorText(result).size() < 120);
    QCOMPARE(m_listing.rowCount(), 0);
    QVERIFY(result.badRecords.isEmpty());
    // No intermediate file may be left by the refused run. Both record files are checked for each
    // kind, so a run may touch neither its own nor the other kind's.
    QCOMPARE(dumpfixture::filesIn(m_folder),
             QStringList({"K340Hex_End.txt", "K560Hex_End.txt", "dump.hex"}));
    QCOMPARE(dumpfixture::readFile(m_folder + "/K340Hex_End.txt"), EarlierRecords);
    QCOMPARE(dumpfixture::readFile(m_folder + "/K560Hex_End.txt"), EarlierRecords);
}

void TestFirstPass::damagedLines_data()
{
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QList<qint64>>("damaged");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("segmentSize");

    // The fixture forms a whole record line around the digits, with a count and checksum that
    // hold, as the clean dump row requires. The data begins at index 9, and the checksum is the
    // last two characters.
    const QByteArray good = dumpfixture::recordLine("AA0012340608311200AA00123506083112");
    const QByteArray eof = ":00000001FF";
    QByteArray flipped = good;
    // Index 12 is the low digit of the second data byte, so 00 becomes 01 and the sum moves by 1.
    // Index 11, used for flippedHigh, is the high digit of the same byte and moves it by 16.
    flipped[12] = flipped[12] == '1' ? '2' : '1';
    QByteArray wrongChecksum = good;
    wrongChecksum.back() = wrongChecksum.back() == '0' ? '1' : '0';
    // A high digit changed moves the line's sum by a multiple of 16, which only a checksum
    // compared on all its eight bits sees.
    const auto withHighDigitChanged = [](QByteArray line, qsizetype at) {
        line[at] = line[at] == '1' ? '2' : '1';
        return line;
    };
    const QByteArray flippedHigh = withHighDigitChanged(good, 11);
    const QByteArray wrongChecksumHigh = withHighDigitChanged(good, good.size() - 2);
    const auto add = [](const char *name, const QByteArrayList &lines, const QList<qint64> &damaged,
                        qint64 count) {
        for (const qint64 segmentSize : {qint64(0), qint64(7)})
            QTest::addRow("%s, %s", name, dumpfixture::segmentName(segmentSize).constData())
                << lines << damaged << count << segmentSize;
    };
    // Rows with a count of 0 need an end record, because damagedLines allows them no warning at
    // all and a dump without one is warned about.
    add("clean dump", {good, good, eof}, {}, 0);
    add("one flipped digit", {good, flipped, good, eof}, {2}, 1);
    add("wrong checksum", {good, good, wrongChecksum}, {3}, 1);
    add("one flipped high digit", {good, flippedHigh, good, eof}, {2}, 1);
    add("wrong checksum's high digit", {good, good, wrongChecksumHigh}, {3}, 1);
    // Four characters less takes away the checksum and the last data byte, so the line is shorter
    // than its count says.
    add("short line", {good, good.chopped(4), eof}, {2}, 1);
    add("line longer than its count", {good + "00", eof}, {1}, 1);
    add("no checksum", {good.chopped(2)}, {1}, 1);
    // The digits of a checksum may be in either case: changing the case alone does not damage a
    // line.
    add("lower-case digits", {good.toLower(), ":00000001ff"}, {}, 0);
    add("empty and blank lines not counted", {good, "", "   ", eof}, {}, 0);
    add("only the mark and count", {good, ":00"}, {2}, 1);
    add("a letter that is no digit", {QByteArray(good).replace(20, 1, "G"), eof}, {1}, 1);
    // 0x10 and 0x30 ('0') share their low bits.
    add("a control character for a digit",
        {QByteArray(good).replace(good.indexOf('0', 9), 1, "\x10")}, {1}, 1);
    // 18 digits and 492 make 510, the 255 bytes of the largest count, so the longest line there
    // can be still has its checksum tested in full.
    add("longest record",
        {dumpfixture::recordLine("AA0012340608311200" + QByteArray(492, 'A')), eof}, {}, 0);
    add("far longer than any record", {":FF000000" + QByteArray(3000, '0')}, {1}, 1);
    add("the first five named", {flipped, flipped, good, flipped, flipped, flipped, flipped},
        {1, 2, 4, 5, 6}, 6);
}

void TestFirstPass::damagedLines()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(QList<qint64>, damaged);
    QFETCH(qint64, count);
    QFETCH(qint64, segmentSize);

    const QByteArray dump = lines.join("\r\n") + "\r\n";
    const ExtractionResult result = run(OutputKind::K340, dump, segmentSize);
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(result.damagedLines, count);
    QCOMPARE(result.firstDamagedLines, damaged);
    if (count == 0) {
        QVERIFY2(dumpfixture::warningText(result).isEmpty(),
                 qPrintable(dumpfixture::warningText(result)));
        return;
    }
    QStringList numbers;
    for (const qint64 line : damaged)
        numbers << QString::number(line);
    QVERIFY2(dumpfixture::warningText(result).contains(QStringLiteral("有 %1 行").arg(count)),
             qPrintable(dumpfixture::warningText(result)));
    QVERIFY2(dumpfixture::warningText(result).contains("第 " + numbers.join("、")),
             qPrintable(dumpfixture::warningText(result)));
    QVERIFY2(dumpfixture::warningText(result).contains("损坏"),
             qPrintable(dumpfixture::warningText(result)));
}

// Lines of sixteen data bytes ended by CR LF or LF, nearly every line of a dump, are taken in one
// step when they are whole records; the lines around them, and any of them that is not whole or
// does not pack as the others, go the general way. Both give what a run that takes every line the
// general way gives, and what the same lines ended by a lone CR give, which never take the step.
void TestFirstPass::commonLines_data()
{
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArrayList>("data");
    QTest::addColumn<QList<qint64>>("damaged");
    QTest::addColumn<qint64>("segmentSize");

    const QByteArray records = "AA0012340608311200AA001235060831";
    const QByteArray digits = "00112233445566778899001122334455";
    const QByteArray letters = "ABCDEF0123456789ABCDEF0123456789";
    const QByteArray whole = dumpfixture::recordLine(records);
    const QByteArray digitsLine = dumpfixture::recordLine(digits);
    const QByteArray lettersLine = dumpfixture::recordLine(letters);
    const QByteArray lowerLine = lettersLine.toLower();
    // The first three data characters, ABC, become abc. Their values stay the same, so the
    // checksum holds and the line is whole.
    const QByteArray mixedLine = QByteArray(lettersLine).replace(9, 3, "abc");
    QByteArray wrongSum = whole;
    wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';
    QByteArray wrongHighSum = whole; // off by 16
    wrongHighSum[41] = wrongHighSum[41] == '1' ? '2' : '1';
    const auto with = [](QByteArray line, qsizetype at, const QByteArray &text) {
        return line.replace(at, text.size(), text);
    };
    const QByteArray eof = ":00000001FF";
    const auto add = [](const char *name, const QByteArrayList &lines, const QByteArrayList &data,
                        const QList<qint64> &damaged) {
        // A whole line has 43 characters and with CR LF 45, so 45 and 90 match the length of one
        // and of two lines, while 1 and 13 are shorter than a line.
        for (const qint64 segmentSize : {0, 1, 13, 45, 64, 90, 101})
            QTest::addRow("%s, %s", name, dumpfixture::segmentName(segmentSize).constData())
                << lines << data << damaged << segmentSize;
    };
    add("whole lines", {whole, whole, digitsLine, whole, eof},
        {records, records, digits, records, ""}, {});
    add("lower-case letters kept", {lowerLine, digitsLine, lowerLine},
        {letters.toLower(), digits, letters.toLower()}, {});
    add("letter cases change", {digitsLine, lettersLine, lowerLine, lettersLine, lowerLine},
        {digits, letters, letters.toLower(), letters, letters.toLower()}, {});
    add("both cases in a line", {lettersLine, mixedLine, lettersLine},
        {letters, mixedLine.sliced(9, 32), letters}, {});
    // Records rebuilt from common lines: delimiters of either case, overlapping, at a line's ends,
    // and a pair of delimiter letters split by a line end, which is no delimiter.
    const QByteArray lowerDelimiters = "aa0012340608311200aa001235060831";
    // In AAA a delimiter can be read at the first or at the second letter. How such runs are read
    // is not stated here; the line forms and ways just have to agree on it.
    const QByteArray overlapping = "AAA0123406083112AAAA001235060831";
    const QByteArray endsInRun = "0012340608311200AA00123406083AAA";
    const QByteArray splitPair = "A012340608311200AA0012340608311A";
    // The line with the split pair comes twice in a row, so that the A ending one line is
    // followed, after the line end, by the A that begins the next.
    add("delimiters in records",
        {whole, dumpfixture::recordLine(lowerDelimiters), dumpfixture::recordLine(overlapping),
         dumpfixture::recordLine(endsInRun), dumpfixture::recordLine(splitPair),
         dumpfixture::recordLine(splitPair), whole},
        {records, lowerDelimiters, overlapping, endsInRun, splitPair, splitPair, records}, {});
    add("wrong checksum", {whole, wrongSum, whole}, {records, records, records}, {2});
    add("wrong checksum's high digit", {whole, wrongHighSum, whole}, {records, records, records},
        {2});
    // Each of these has the low bits of the '0' it stands for, so the checksum still holds.
    add("letter no digit in the address", {whole, with(whole, 4, "P"), whole},
        {records, records, records}, {2});
    // Index 17 of the line is index 8 of the data, as the data begins at 9. The byte must come out
    // unchanged in the intermediate file although its line is damaged.
    add("byte from 0x80 in the data", {whole, with(whole, 17, "\xb0"), whole},
        {records, with(records, 8, "\xb0"), records}, {2});
    add("control character for a digit", {whole, with(whole, 35, "\x10"), whole},
        {records, with(records, 26, "\x10"), records}, {2});
    add("blank for the last digit", {whole, whole.chopped(1) + ' ', whole},
        {records, records, records}, {2});
    add("blanks after the line", {whole + "   ", whole}, {records, records}, {});
    // The first character is not tested and is no part of the sum, so another mark leaves the line
    // undamaged.
    add("other record mark", {'X' + whole.sliced(1), whole}, {records, records}, {});
    // The count 10 becomes 11, or 17 bytes and 34 characters. The line has 32 of data and 2 of
    // checksum, so the checksum is taken as data and the line is left without one, hence damaged.
    add("byte count 11 at the common length", {with(whole, 2, "1"), whole},
        {whole.sliced(9), records}, {1});
    add("line cut short", {whole.chopped(2), whole, whole.chopped(4) + "\r" + whole.sliced(39)},
        {records, records, records.chopped(2), ""}, {1, 3, 4});
}

void TestFirstPass::commonLines()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArrayList, data);
    QFETCH(QList<qint64>, damaged);
    QFETCH(qint64, segmentSize);

    // The last run, of lines ended by a lone CR, all the general way, is what the others match.
    const QByteArrayList lineEnds{"\r\n", "\n", "\r"};
    using dumpfixture::LineWay;
    // The intermediate file has CR LF whatever ends the lines of the dump, so one expected text
    // serves all three line ends.
    const QByteArray intermediate = data.join("\r\n") + "\r\n";
    QByteArrayList records;
    QStringList listing;
    QStringList badRecords;
    QList<QList<qint64>> badRecordLines;
    for (const QByteArray &lineEnd : lineEnds) {
        for (const LineWay way : {LineWay::Usual, LineWay::GeneralOnly}) {
            const QByteArray dump = lines.join(lineEnd) + lineEnd;
            checkStandardData(dump, intermediate, segmentSize, way);
            // The helper returns no result, so the dump is run once more to see its damaged lines.
            QCOMPARE(run(OutputKind::StandardData, dump, segmentSize, way).firstDamagedLines,
                     damaged);

            const ExtractionResult result = run(OutputKind::K340, dump, segmentSize, way);
            QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
            QCOMPARE(result.firstDamagedLines, damaged);
            records << dumpfixture::readFile(result.targetPath);
            // Each run fills the same listing anew, so it is read here, before the next turn of
            // the loop runs StandardData over it.
            listing << dumpfixture::listingLines(m_listing).join('|');
            badRecords << result.badRecords.join('|');
            badRecordLines << result.badRecordLines;
        }
    }
    // Six runs have been gathered, three line ends in two ways each. The last is compared with the
    // five before it.
    for (qsizetype i = 0; i + 1 < records.size(); ++i) {
        QCOMPARE(records[i], records.back());
        QCOMPARE(listing[i], listing.back());
        QCOMPARE(badRecords[i], badRecords.back());
        QCOMPARE(badRecordLines[i], badRecordLines.back());
    }
}

// Asked to, a run refuses a dump with damaged lines and keeps the earlier record file.
void TestFirstPass::damagedLinesAsErrors()
{
    dumpfixture::writeFile(m_folder + "/K340Hex_End.txt", EarlierRecords);
    const QString source = dumpfixture::writeFile(m_folder + "/dump.hex", GoodLine + "\r\n");
    // The request is built here and not through runOn, because the flag that turns damage into a
    // refusal is off by default there.
    ExtractionRequest request{source, OutputKind::K340, QStringLiteral("18"), m_folder, RunTime};
    request.damagedLinesAreErrors = true;
    const ExtractionResult result = quorvel::runExtraction(request, m_listing);
    QVERIFY(!result.ok);
    QVERIFY2(dumpfixture::errorText(result).contains("第 1 行"),
             qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(m_listing.rowCount(), 0);
    QCOMPARE(dumpfixture::filesIn(m_folder), QStringList({"K340Hex_End.txt", "dump.hex"}));
    QCOMPARE(dumpfixture::readFile(m_folder + "/K340Hex_End.txt"), EarlierRecords);
}

void TestFirstPass::endRecord_data()
{
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QString>("warning"); // empty: none
    QTest::addColumn<qint64>("segmentSize");

    const QByteArray good = dumpfixture::recordLine("AA0012340608311200AA00123506083112");
    const QByteArray eof = ":00000001FF";
    // The dumps with nothing wrong have an empty warning, and endRecord uses that emptiness to
    // decide whether the refusing run must succeed.
    const auto add = [](const char *name, const QByteArrayList &lines, const QString &warning) {
        for (const qint64 segmentSize : {qint64(0), qint64(7), qint64(45), qint64(50)})
            QTest::addRow("%s, %s", name, dumpfixture::segmentName(segmentSize).constData())
                << lines << warning << segmentSize;
    };
    add("end record last", {good, good, eof}, QString());
    add("lower-case end record", {good, ":00000001ff"}, QString());
    add("blank lines after the end record", {good, eof, "", "   ", ""}, QString());
    add("cut short after a whole line", {good, good, good}, "没有结束记录");
    // The last line begins like an end record but stops after 7 characters, so it does not count
    // as one, and the dump must still be named as having none.
    add("cut short, the end record's line cut", {good, good, ":000000"}, "没有结束记录");
    add("a line after the end record", {good, eof, good},
        "第 2 行的结束记录之后还有内容（直到第 3 行）");
    add("two dumps joined", {good, eof, good, good, eof},
        "第 2 行的结束记录之后还有内容（直到第 5 行）");
}

// A transfer that stopped leaves a dump ending on a whole line but without its end record.
void TestFirstPass::endRecord()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(QString, warning);
    QFETCH(qint64, segmentSize);
    const QByteArray dump = lines.join("\r\n") + "\r\n";
    const QByteArray earlier = "EARLIER\r\n";
    dumpfixture::writeFile(m_folder + "/K340Hex_End.txt", earlier);

    // Refused when asked, and the earlier record file stays.
    ExtractionRequest request{dumpfixture::writeFile(m_folder + "/dump.hex", dump),
                              OutputKind::K340, QStringLiteral("18"), m_folder, RunTime};
    // The refusing run goes first, while the earlier record file is still there to be compared.
    // The run that takes the dump replaces that file, so the other order would leave nothing to
    // check.
    request.damagedLinesAreErrors = true;
    ExtractionResult result = dumpfixture::run(request, m_listing, segmentSize);
    QCOMPARE(result.ok, warning.isEmpty());
    if (!warning.isEmpty()) {
        QVERIFY2(dumpfixture::errorText(result).contains(warning),
                 qPrintable(dumpfixture::errorText(result)));
        QVERIFY2(dumpfixture::errorText(result).contains("读取已停止"),
                 qPrintable(dumpfixture::errorText(result)));
        QCOMPARE(dumpfixture::readFile(m_folder + "/K340Hex_End.txt"), earlier);
        QCOMPARE(dumpfixture::filesIn(m_folder), QStringList({"K340Hex_End.txt", "dump.hex"}));
    }

    request.damagedLinesAreErrors = false;
    result = dumpfixture::run(request, m_listing, segmentSize);
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    // Any content other than the earlier shows that a record file was written; what it holds is
    // left to other tests.
    QVERIFY(dumpfixture::readFile(m_folder + "/K340Hex_End.txt") != earlier);
    if (warning.isEmpty()) {
        QVERIFY2(dumpfixture::warningText(result).isEmpty(),
                 qPrintable(dumpfixture::warningText(result)));
    } else {
        QVERIFY2(dumpfixture::warningText(result).contains(warning),
                 qPrintable(dumpfixture::warningText(result)));
        QVERIFY2(dumpfixture::warningText(result).contains("结果已照常保存"),
                 qPrintable(dumpfixture::warningText(result)));
    }
}

void TestFirstPass::nonHexData_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("quote"); // empty: the line is damaged only by its checksum

    // The data is 34 characters long, from index 9 on. Index 20 is the 8 in 060831, so G there is
    // quoted as 060G31; a 7 is a digit and spoils just the checksum.
    const QByteArray good = dumpfixture::recordLine("AA0012340608311200AA00123506083112");
    const auto withAt = [&](qsizetype at, QByteArrayView text) {
        return QByteArray(good).replace(at, text.size(), text.toByteArray());
    };
    // The view is given its length, since a NUL taken as an ordinary string would be empty and
    // nothing would be replaced.
    QTest::newRow("a NUL byte") << withAt(20, QByteArrayView("\0", 1)) << "\\x00";
    QTest::newRow("a letter beyond F") << withAt(20, "G") << "060G31";
    QTest::newRow("a blank") << withAt(20, " ") << "060 31";
    QTest::newRow("a wrong checksum") << withAt(20, "7") << QString();
}

// Characters that are no hexadecimal digits are named as such, apart from wrong checksums; the
// data is still copied as it stands.
void TestFirstPass::nonHexData()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, quote);
    const QByteArray eof = ":00000001FF\r\n";
    const ExtractionResult result = run(OutputKind::StandardData, line + "\r\n" + eof);
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    // The 34 characters of data come out as they stand, followed by the empty line that the end
    // record gives.
    QCOMPARE(dumpfixture::readFile(result.targetPath), line.sliced(9, 34) + "\r\n\r\n");
    QVERIFY2(dumpfixture::warningText(result).contains("第 1 行"),
             qPrintable(dumpfixture::warningText(result)));
    if (quote.isEmpty()) {
        QVERIFY2(!dumpfixture::warningText(result).contains("十六进制数字的字符"),
                 qPrintable(dumpfixture::warningText(result)));
        return;
    }
    QVERIFY2(dumpfixture::warningText(result).contains("其中 1 行的数据含有不是十六进制数字的字符"),
             qPrintable(dumpfixture::warningText(result)));
    QVERIFY2(dumpfixture::warningText(result).contains(quote),
             qPrintable(dumpfixture::warningText(result)));
}

void TestFirstPass::badLineQuotedWithEscapes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("quote");

    // The literal is in two parts because a 0 right after \0 would be read as part of the same
    // octal escape. The mark, two NULs and seven zeros make the 10 bytes given as its length.
    QTest::newRow("NUL bytes") << QByteArray(":\0\0"
                                             "0000000",
                                             10)
                               << ":\\x00\\x000000000";
    QTest::newRow("binary bytes") << QByteArray(":\xff\x80\x7f\x01") << ":\\xff\\x80\\x7f\\x01";
    QTest::newRow("control characters") << QByteArray(":\t\x1b[0m") << ":\\x09\\x1b[0m";
    // The dump holds a backslash, an x and two zeros as four characters. Doubling the backslash
    // keeps that apart from the quote of a real NUL byte.
    QTest::newRow("a backslash") << QByteArray(":\\x00") << ":\\\\x00";
    QTest::newRow("Latin-1 letters") << QByteArray(":\xe9\xe8") << ":\\xe9\\xe8";
    // The cut counts bytes of the line, not characters of the quote: the mark, the byte 01 and 58
    // of the x make 60, although \x01 takes up four characters.
    QTest::newRow("long, cut after 60 bytes")
        << ":\x01" + QByteArray(100, 'x') << ":\\x01" + QString(58, 'x') + "…";
}

void TestFirstPass::badLineQuotedWithEscapes()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, quote);

    const ExtractionResult result = run(OutputKind::StandardData, line + "\r\n");
    QVERIFY(!result.ok);
    // The quote has to end the message, so nothing of the line beyond the cut can follow it.
    QVERIFY2(dumpfixture::errorText(result).endsWith("：" + quote),
             qPrintable(dumpfixture::errorText(result)));
}

void TestFirstPass::unreadableSource_data()
{
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << "missing.hex"
                             << "无法打开源文件";
    QTest::newRow("a folder") << "folder.hex"
                              << "源文件";
}

void TestFirstPass::unreadableSource()
{
    QFETCH(QString, sourceName);

    // The folder is made for both rows, and opening it as a source has to fail like a missing
    // file. The expected list below does not name it, as filesIn lists no folders.
    QDir(m_folder).mkdir("folder.hex");
    dumpfixture::writeFile(m_folder + "/K340Hex_End.txt", EarlierRecords);
    const ExtractionResult result = runOn(OutputKind::K340, m_folder + '/' + sourceName);
    QVERIFY(!result.ok);
    QVERIFY2(dumpfixture::errorText(result).contains("无法打开源文件"),
             qPrintable(dumpfixture::errorText(result)));
    QVERIFY2(dumpfixture::errorText(result).contains(sourceName),
             qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(dumpfixture::filesIn(m_folder), QStringList({"K340Hex_End.txt"}));
    QCOMPARE(dumpfixture::readFile(m_folder + "/K340Hex_End.txt"), EarlierRecords);
}

void TestFirstPass::sourceNamedLikeAnOutput_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QString>("sourceName");

    // Each name is one that a run of its kind at RunTime would write, so going on would overwrite
    // the dump while or after reading it. The run has to refuse before it opens an output, and the
    // source must keep its bytes.
    QTest::newRow("intermediate name") << OutputKind::StandardData << "153824.txt";
    QTest::newRow("terminal intermediate name") << OutputKind::K340 << "K340Hex_153824.txt";
    QTest::newRow("record file name") << OutputKind::K560 << "K560Hex_End.txt";
}

void TestFirstPass::sourceNamedLikeAnOutput()
{
    QFETCH(OutputKind, kind);
    QFETCH(QString, sourceName);

    const QByteArray dump = GoodLine + "\r\n";
    const QString source = dumpfixture::writeFile(m_folder + '/' + sourceName, dump);
    const ExtractionResult result = runOn(kind, source);
    QVERIFY(!result.ok);
    QVERIFY2(dumpfixture::errorText(result).contains("同名"),
             qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(dumpfixture::readFile(source), dump);
    QCOMPARE(dumpfixture::filesIn(m_folder), QStringList({sourceName}));
}

void TestFirstPass::unwritableOutputFolder()
{
    const QString source = dumpfixture::writeFile(m_folder + "/dump.hex", GoodLine + "\r\n");
    // The folder is never made: the run must not create it, and the dump's own folder must not
    // receive the output in its stead.
    const QString missingFolder = m_folder + "/no such folder";
    const ExtractionRequest request{source, OutputKind::StandardData, "18", missingFolder, RunTime};
    const ExtractionResult result = quorvel::runExtraction(request, m_listing);
    QVERIFY(!result.ok);
    QVERIFY2(dumpfixture::errorText(result).contains("无法创建文件"),
             qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(m_listing.rowCount(), 0);
    QCOMPARE(dumpfixture::filesIn(m_folder), QStringList({"dump.hex"}));
}

void TestFirstPass::outputFolder()
{
    const QString program = m_folder + "/program";
    const QString data = m_folder + "/data";
    QDir(m_folder).mkdir("program");
    QDir(m_folder).mkdir("data");
    const QString source = data + "/dump.hex";

    // The order of choice is the program's folder, then the source's, then an empty string when
    // neither can be used. An empty source still allows the program's folder.
    QCOMPARE(quorvel::chooseOutputFolder(program, source), program);
    QCOMPARE(quorvel::chooseOutputFolder(m_folder + "/gone", source), data);
    QCOMPARE(quorvel::chooseOutputFolder(m_folder + "/gone", m_folder + "/gone too/x.hex"),
             QString());
    QCOMPARE(quorvel::chooseOutputFolder(program, QString()), program);
    // An installed program's folder is never chosen, however writable it is.
    const auto never = quorvel::ProgramFolderUse::Never;
    QCOMPARE(quorvel::chooseOutputFolder(program, source, never), data);
    QCOMPARE(quorvel::chooseOutputFolder(program, m_folder + "/gone too/x.hex", never), QString());
    // Finding out whether a folder can be written to must leave no file behind in it.
    QCOMPARE(dumpfixture::filesIn(program), QStringList());
}

QTEST_GUILESS_MAIN(TestFirstPass)
#include "tst_firstpass.moc"
