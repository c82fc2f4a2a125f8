/*
 * Runs whole extractions on small dumps and checks that records cut by line ends are put together
 * again, and what the run leaves in its folder. Each test row gets a new temporary folder from
 * init(), writes its dump there, runs, and then looks at the result, the shared listing model and
 * the files. Expected records are either spelled out or taken from a second run that is known to
 * go the general way. The last tests put files, links or folders in the way of the output names.
 */
#include "dumpfixture.h"
#include "listing/listingmodel.h"
#include "run/extraction.h"
#include "run/extractiontuning.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <unistd.h>

using quorvel::ExtractionRequest;
using quorvel::ExtractionResult;
using quorvel::OutputKind;

namespace {

// Fixed, because the name of the intermediate file can depend on it: standard data written at this
// time goes to 153824.txt.
const QTime RunTime(15, 38, 24);

// What stands in the output folder under the intermediate file's name before a run.
enum class Earlier { File, Folder };

} // namespace

class TestReassembly : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pieces_data();
    void pieces();
    void commonLinesAsTheGeneralWay_data();
    void commonLinesAsTheGeneralWay();
    void addressLinesCarryNoRecordData_data();
    void addressLinesCarryNoRecordData();
    void machineNumberGoesInFront();
    void intermediateIsDeletedAndRecordFileReplaced_data();
    void intermediateIsDeletedAndRecordFileReplaced();
    void fileOfTheIntermediatesName_data();
    void fileOfTheIntermediatesName();

private:
    QString outcome(OutputKind kind, const QByteArray &dump, qint64 segmentSize,
                    dumpfixture::LineWay way = dumpfixture::LineWay::Usual);
    ExtractionResult run(OutputKind kind, const QByteArray &dump, const QString &machineText,
                         qint64 segmentSize = 0,
                         dumpfixture::LineWay way = dumpfixture::LineWay::Usual);

    // Owns the folder of the current test row; giving it a new one deletes the folder before it
    // with all its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    // One model serves all runs. The tests compare its full contents, so a run must not leave rows
    // of the run before in it.
    quorvel::ListingModel m_listing;
};

void TestReassembly::initTestCase()
{
    DUMPFIXTURE_SKIP_UNLESS_KERNELS_RUN();
}

ExtractionResult TestReassembly::run(OutputKind kind, const QByteArray &dump,
                                     const QString &machineText, qint64 segmentSize,
                                     dumpfixture::LineWay way)
{
    // Always the same name, so a second run within one test row replaces the dump of the first.
    // Its record file has the same name too and must be read before the next run.
    const QString source = dumpfixture::writeFile(m_folder + "/dump.hex", dump);
    const ExtractionRequest request{source, kind, machineText, m_folder, RunTime};
    return dumpfixture::run(request, m_listing, segmentSize, way);
}

void TestReassembly::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_folder = m_dir->path();
}

void TestReassembly::pieces_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QByteArrayList>("dataFields");
    QTest::addColumn<QStringList>("listing");
    QTest::addColumn<QStringList>("bad");
    QTest::addColumn<qint64>("segmentSize");
    // Each string in dataFields is the data of one dump line. A good record is listed under the
    // line on which it ends, not the one on which it begins.
    const auto add = [](const char *name, OutputKind kind, const QByteArrayList &dataFields,
                        const QStringList &listing, const QStringList &bad) {
        for (const qint64 segmentSize : dumpfixture::SegmentSizes)
            QTest::addRow("%s, %s", name, dumpfixture::segmentName(segmentSize).constData())
                << kind << dataFields << listing << bad << segmentSize;
    };

    // The AA in the middle closes the first record and opens the second.
    add("two records on one line", OutputKind::K340,
        QByteArrayList{"AA0012340608311200AA0012350608311201AA"},
        QStringList{"00001  120012340608311200AA", "00001  120012350608311201AA"}, QStringList());
    // The 00123406 left after the last delimiter is carried over; with the 08311200 before the
    // next delimiter it makes the sixteen digits of a K340 record.
    add("record cut by a line end", OutputKind::K340,
        QByteArrayList{"0102AA00123406", "08311200AA"}, QStringList{"00002  120012340608311200AA"},
        QStringList());
    add("short piece between delimiters", OutputKind::K340, QByteArrayList{"AA12345AA"},
        QStringList(), QStringList{"00001  1212345AA"});
    // The second piece has the right length but 13 where the good records have month 08, so it is
    // listed as bad just like the two short ones.
    add("bad records in order, good one kept", OutputKind::K340,
        QByteArrayList{"AA12345AA0012340613311200AA1299AA"}, QStringList(),
        QStringList{"00001  1212345AA", "00001  120012340613311200AA", "00001  121299AA"});
    add("record cut after one character", OutputKind::K340,
        QByteArrayList{"0102AA0", "012340608311200AA"}, QStringList{"00002  120012340608311200AA"},
        QStringList());
    add("record cut before its last character", OutputKind::K340,
        QByteArrayList{"AA001234060831120", "0AA"}, QStringList{"00002  120012340608311200AA"},
        QStringList());
    // The cuts here fall right beside the character that makes the record bad, so the check has to
    // cover both halves and the place where they meet.
    add("letter just before the cut", OutputKind::K340, QByteArrayList{"AA001234B", "608311200AA"},
        QStringList(), QStringList{"00002  12001234B608311200AA"});
    add("letter just after the cut", OutputKind::K340, QByteArrayList{"AA0012340", "B08311200AA"},
        QStringList(), QStringList{"00002  120012340B08311200AA"});
    add("day 32 across the cut", OutputKind::K340, QByteArrayList{"AA00123406083", "21200AA"},
        QStringList(), QStringList{"00002  120012340608321200AA"});
    add("other character at the cut", OutputKind::K340, QByteArrayList{"AA001234#", "608311200AA"},
        QStringList(), QStringList{"00002  12001234#608311200AA"});
    add("lower-case record cut", OutputKind::K340, QByteArrayList{"aa00123406", "08311200aa"},
        QStringList{"00002  120012340608311200AA"}, QStringList());
    add("bad record cut by a line end", OutputKind::K340,
        QByteArrayList{"0102AA00123406", "FFFF", "13311200AA"}, QStringList(),
        QStringList{"00003  120012340613311200AA"});
    // The first piece has seventeen digits. Unlike short pieces, which are listed as bad, one that
    // is too long appears nowhere.
    add("too long piece between delimiters dropped", OutputKind::K340,
        QByteArrayList{"AA00123406083112000AA0012340608311200AA"},
        QStringList{"00001  120012340608311200AA"}, QStringList());
    // Four digits carried over and ten more make fourteen, not sixteen, so nothing is joined and
    // nothing is listed as bad.
    add("first piece that fits nothing dropped", OutputKind::K340,
        QByteArrayList{"AA0012", "0012340608AA"}, QStringList(), QStringList());
    // The second line is a record by itself without any delimiter. It leaves the carried 00123406
    // alone, which the third line then completes.
    add("line without delimiter of exactly L keeps the carry-over", OutputKind::K340,
        QByteArrayList{"AA00123406", "0012350608311201", "08311200AA"},
        QStringList{"00002  120012350608311201AA", "00003  120012340608311200AA"}, QStringList());
    // The second line completes the record and uses the carried piece up, so the same digits on
    // the third line find nothing to join.
    add("carry-over joined once only", OutputKind::K340,
        QByteArrayList{"AA00123406", "08311200", "08311200"},
        QStringList{"00002  120012340608311200AA"}, QStringList());
    add("lines without delimiter between the halves", OutputKind::K340,
        QByteArrayList{"AA00123406", "FFFF", "FFFFFF", "", "FF", "08311200AA"},
        QStringList{"00006  120012340608311200AA"}, QStringList());
    add("carry-over joined by a line without delimiter", OutputKind::K340,
        QByteArrayList{"AA00123406", "FFFF", "08311200", "0012350608311201", "08311200AA"},
        QStringList{"00003  120012340608311200AA", "00004  120012350608311201AA"}, QStringList());
    add("empty line changes nothing", OutputKind::K340,
        QByteArrayList{"AA00123406", "", "08311200AA"}, QStringList{"00003  120012340608311200AA"},
        QStringList());
    add("last piece of a longer line keeps no old carry-over", OutputKind::K340,
        QByteArrayList{"AA00123406", "AA0012", "08311200AA"}, QStringList(), QStringList());
    add("lower-case aa cut", OutputKind::K340, QByteArrayList{"aa0012340608311200aa"},
        QStringList{"00001  120012340608311200AA"}, QStringList());
    // The delimiter begins at an odd digit here, so it has to be searched for digit by digit, not
    // byte by byte.
    add("delimiter straddling two bytes", OutputKind::K340,
        QByteArrayList{"1AA0012340608311200AA0"}, QStringList{"00001  120012340608311200AA"},
        QStringList());
    // Of AAA the first two are the delimiter and the third is carried over. With the fifteen
    // digits of the next line it makes sixteen, a bad record for the A in front.
    add("delimiters taken from the left without overlap", OutputKind::K340,
        QByteArrayList{"0012340608311200AAA", "001234060831120AA"},
        QStringList{"00001  120012340608311200AA"}, QStringList{"00002  12A001234060831120AA"});
    add("duplicate candidate gives one record", OutputKind::K340,
        QByteArrayList{"AA0012340608311200", "AA0012350608311201AA"},
        QStringList{"00001  120012340608311200AA", "00002  120012350608311201AA"}, QStringList());
    add("K560 record", OutputKind::K560, QByteArrayList{"FF9912345678060831120059FF99"},
        QStringList{"00001  01812345678060831120059"}, QStringList());
    add("K560 record cut by a line end", OutputKind::K560,
        QByteArrayList{"FF991234567806", "0831120059ff99"},
        QStringList{"00002  01812345678060831120059"}, QStringList());
    // The 60 is split into 6 and 0 by the line end, so neither line shows the wrong second by
    // itself.
    add("K560 second 60 across the cut", OutputKind::K560,
        QByteArrayList{"FF991234567806083112006", "0FF99"}, QStringList(),
        QStringList{"00002  01812345678060831120060"});
    add("K560 letter just after the cut", OutputKind::K560,
        QByteArrayList{"FF991234567806083", "A120059FF99"}, QStringList(),
        QStringList{"00002  0181234567806083A120059"});
    add("K560 record upper-cased", OutputKind::K560, QByteArrayList{"ff99abcdef78060831120059ff99"},
        QStringList{"00001  018ABCDEF78060831120059"}, QStringList());
    // K560 records are parted by FF99, so an AA within the twenty digits belongs to the record.
    add("K560 AA is no delimiter", OutputKind::K560, QByteArrayList{"FF99AA345678060831120059FF99"},
        QStringList{"00001  018AA345678060831120059"}, QStringList());
    add("K560 bad second", OutputKind::K560, QByteArrayList{"FF9912345678060831120060FF99"},
        QStringList(), QStringList{"00001  01812345678060831120060"});
}

void TestReassembly::pieces()
{
    QFETCH(OutputKind, kind);
    QFETCH(QByteArrayList, dataFields);
    QFETCH(QStringList, listing);
    QFETCH(QStringList, bad);
    QFETCH(qint64, segmentSize);

    // Machine number 18 stands in front as hexadecimal 12 for K340 and as decimal 018 for K560,
    // which is how the expected lists begin.
    const ExtractionResult result = run(kind, dumpfixture::dumpOf(dataFields), "18", segmentSize);
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    QCOMPARE(dumpfixture::listingLines(m_listing), listing);
    QStringList badWithLines;
    // value() gives 0 for an index out of range instead of stopping the program; the comparison of
    // the two sizes below then reports lists that do not match.
    for (qsizetype i = 0; i < result.badRecords.size(); ++i)
        badWithLines << quorvel::listingNumber(result.badRecordLines.value(i)) + "  " +
                            result.badRecords.at(i);
    QCOMPARE(badWithLines, bad);
    QCOMPARE(result.badRecordLines.size(), result.badRecords.size());
    QCOMPARE(result.total, listing.size());
    QCOMPARE(result.linesRead, dataFields.size());

    // A dump in which no record at all is found writes no record file, and says so.
    QCOMPARE(result.noRecordsFound, listing.isEmpty() && bad.isEmpty());
    // A run that finds bad records only does not come here: noRecordsFound needs both lists empty.
    // The run still counts as ok, but has no target path and warns that the wrong kind may have
    // been chosen.
    if (result.noRecordsFound) {
        QCOMPARE(result.targetPath, QString());
        QVERIFY2(dumpfixture::warningText(result).contains("中没有找到记录：类别选对了吗？"),
                 qPrintable(dumpfixture::warningText(result)));
        return;
    }
    QByteArray expectedFile;
    // The first seven characters are the five digits of the line number and two blanks. What
    // follows is the record as it stands in the file, one to a line with CR LF.
    for (const QString &line : listing)
        expectedFile += line.mid(7).toLatin1() + "\r\n";
    QCOMPARE(dumpfixture::readFile(result.targetPath), expectedFile);
}

// Everything a run gives that a user or payroll sees: the record file, the listing and the bad
// records with their lines.
QString TestReassembly::outcome(OutputKind kind, const QByteArray &dump, qint64 segmentSize,
                                dumpfixture::LineWay way)
{
    // A failed run gives its error as text, so that it shows up in the comparison as a difference
    // and not as an empty outcome.
    const ExtractionResult result = run(kind, dump, "18", segmentSize, way);
    if (!result.ok)
        return "failed: " + dumpfixture::errorText(result);
    QStringList bad;
    for (qsizetype i = 0; i < result.badRecords.size(); ++i)
        bad << QString::number(result.badRecordLines.value(i)) + ' ' + result.badRecords.at(i);
    return QString::fromLatin1(dumpfixture::readFile(result.targetPath)) + '|' +
           dumpfixture::listingLines(m_listing).join(',') + '|' + bad.join(',');
}

void TestReassembly::commonLinesAsTheGeneralWay_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<qint64>("segmentSize");
    // A line of sixteen data bytes has 43 characters and, with CR LF, 45. The third line thus
    // covers positions 90 to 134, and 97 falls inside it.
    const auto add = [](const char *name, OutputKind kind, const QByteArray &stream) {
        // Usual segments, and segments that begin inside the stream's third line.
        for (const qint64 segmentSize : {0, 97})
            QTest::addRow("%s, %s", name, dumpfixture::segmentName(segmentSize).constData())
                << kind << stream << segmentSize;
    };
    // Besides good records there are a month 13, a B in the middle, at the end and at the start, a
    // day 32 and a minute 60, so that each kind of bad record meets each cut.
    const QByteArrayList k340{"0012340608311200", "0012350608311201", "0012340613311200",
                              "001234B608311200", "0012340608311200", "001234060831120B",
                              "B012340608311200", "0012340608321200", "0012340608311260"};
    const QByteArray k340Stream = "AA" + k340.join("AA") + "AA";
    add("K340 records, some bad", OutputKind::K340, k340Stream);
    add("K340 records, lower case", OutputKind::K340, k340Stream.toLower());
    // Runs of three and four A make it matter where the search for the delimiter starts, and
    // pieces of five and seventeen digits stand beside whole ones.
    add("K340 short and long pieces, runs of A", OutputKind::K340,
        "AA12345AA0012340608311200AAA0012340608311200AAAA00123406083112000AA0012340608311200AA");
    const QByteArrayList k560{"12345678060831120059", "12345678060831120060",
                              "ABCDEF78060831120059", "FF345678060831120059",
                              "12345678060832120059", "1234567806083112005F"};
    add("K560 records, some bad", OutputKind::K560, "FF99" + k560.join("FF99") + "FF99");
}

// Lines of sixteen data bytes that are whole records take the short way to their records. With the
// records cut by the line ends at every place (the stream shifted by up to two records' length),
// they give what a run that takes every line the general way gives, and so do the same lines
// ended by a lone CR, which never take the short way, and the two ways taken by turns (some
// lines ended by a lone CR), where a carry-over piece goes from one to the other.
void TestReassembly::commonLinesAsTheGeneralWay()
{
    QFETCH(OutputKind, kind);
    QFETCH(QByteArray, stream);
    QFETCH(qint64, segmentSize);

    constexpr qsizetype LineData = 32;
    // Shifts 0 to 31 move the records past each digit of a 32-digit line. From 32 on the cuts come
    // again one line further down, where the turns of CR and CR LF fall differently.
    for (qsizetype shift = 0; shift < 48; ++shift) {
        QByteArray data = QByteArray(shift, '0') + stream;
        // Fills the last line up to 32 digits, which sliced() below relies on. The outer remainder
        // makes this 0 for a full line: 50 digits get 14 more, 64 get none.
        data += QByteArray((LineData - data.size() % LineData) % LineData, '0');
        QByteArray common;
        QByteArray general;
        QByteArray byTurns;
        for (qsizetype at = 0; at < data.size(); at += LineData) {
            const QByteArray line = dumpfixture::recordLine(data.sliced(at, LineData));
            common += line + "\r\n";
            general += line + "\r";
            byTurns += line + (at / LineData % 3 == 1 ? "\r" : "\r\n");
        }
        // The reference comes from the CR LF dump, with the short way switched off.
        const QString expected =
            outcome(kind, common, segmentSize, dumpfixture::LineWay::GeneralOnly);
        // Without a good record in the reference, two empty or two failed outcomes would compare
        // equal and show nothing.
        QVERIFY2(expected.contains(kind == OutputKind::K340 ? "AA\r\n" : "59\r\n"),
                 qPrintable(expected));
        // `common` is run a second time, now with the short way allowed. The outcome includes line
        // numbers, so all three dumps must also count their lines alike.
        for (const QByteArray &dump : {common, general, byTurns}) {
            const QString actual = outcome(kind, dump, segmentSize);
            QVERIFY2(actual == expected,
                     qPrintable(QString("shift %1:\n%2\n%3").arg(shift).arg(actual, expected)));
        }
    }
}

void TestReassembly::addressLinesCarryNoRecordData_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QByteArrayList>("dataLines");    // type 00
    QTest::addColumn<QByteArrayList>("addressLines"); // whole lines of other types
    QTest::addColumn<qint64>("segmentSize");
    QTest::addColumn<dumpfixture::LineWay>("way");
    // A dump beyond 64 KB: the upper address bits as a type-04 line (and, in the older form, a
    // type-02 line), each put between the halves of a record.
    const QByteArray linear = dumpfixture::recordLine("0001", 4);
    const QByteArray segment = dumpfixture::recordLine("1000", 2);
    // Sixteen bytes, the shape most data lines have, of a type that is no data.
    const QByteArray startAddress = dumpfixture::recordLine("AA0012990608311200AA001299060831", 3);
    // 7 is less than the length of any data line, and 45 is that of a sixteen-byte line with CR
    // LF. Both ways are run, as each has to leave the address lines out by itself.
    const auto add = [](const char *name, OutputKind kind, const QByteArrayList &dataLines,
                        const QByteArrayList &addressLines) {
        for (const qint64 segmentSize : {0, 7, 45})
            for (const auto way : {dumpfixture::LineWay::Usual, dumpfixture::LineWay::GeneralOnly})
                QTest::addRow("%s, %s, %s", name, dumpfixture::segmentName(segmentSize).constData(),
                              way == dumpfixture::LineWay::Usual ? "usual way" : "general way")
                    << kind << dataLines << addressLines << segmentSize << way;
    };
    // Each record is cut four digits before its end, where an address line's two bytes would
    // complete it with a wrong time (08:00 as 00:01).
    const QByteArrayList k340{"AA001234060831", "0800AA001235060831", "1201AA"};
    add("K340, a type-04 line and a type-02 line", OutputKind::K340, k340, {linear, segment});
    add("K340, a type-04 line", OutputKind::K340, k340, {linear, linear});
    add("K340, sixteen bytes of a start address", OutputKind::K340, k340,
        {startAddress, startAddress});
    // Sixteen digits of the record stand before each cut and four after it, so here too an address
    // line's digits would fit exactly.
    const QByteArrayList k560{"FF991234567806083112", "0059FF991234567906083112", "0159FF99"};
    add("K560, a type-04 line and a type-02 line", OutputKind::K560, k560, {linear, segment});
}

// The address lines of a dump are no part of the terminal's memory: a record split across them
// gives the good records of the dump without them, while standard data keeps every line's data.
void TestReassembly::addressLinesCarryNoRecordData()
{
    QFETCH(OutputKind, kind);
    QFETCH(QByteArrayList, dataLines);
    QFETCH(QByteArrayList, addressLines);
    QFETCH(qint64, segmentSize);
    QFETCH(dumpfixture::LineWay, way);

    QByteArray plain;
    QByteArray withAddresses;
    for (qsizetype i = 0; i < dataLines.size(); ++i) {
        const QByteArray line = dumpfixture::recordLine(dataLines[i]) + "\r\n";
        plain += line;
        withAddresses += line;
        // There are fewer address lines than data lines, so that each one stands between two data
        // lines and none after the last.
        if (i < addressLines.size())
            withAddresses += addressLines[i] + "\r\n";
    }
    plain += dumpfixture::EndRecord;
    withAddresses += dumpfixture::EndRecord;
    const auto records = [&](const QByteArray &dump) {
        const ExtractionResult result = run(kind, dump, "18", segmentSize, way);
        if (!result.ok)
            return "failed: " + dumpfixture::errorText(result);
        // The listing is left out on purpose: its line numbers differ, as each address line moves
        // the data lines after it down by one.
        return QString::fromLatin1(dumpfixture::readFile(result.targetPath)) + '|' +
               result.badRecords.join(',');
    };
    const QString expected = records(plain);
    // Makes sure that both records were found in the plain dump before it serves as the reference.
    QCOMPARE(expected.count("\r\n"), 2);
    QCOMPARE(records(withAddresses), expected);

    const ExtractionResult standard =
        run(OutputKind::StandardData, withAddresses, "18", segmentSize, way);
    QVERIFY2(standard.ok, qPrintable(dumpfixture::errorText(standard)));
    // The second line of the dump is the first address line. Leaving off nine characters in front
    // (colon, count, address and type) and the two of the checksum gives its data, such as 0001.
    QCOMPARE(dumpfixture::listingLines(m_listing).value(1),
             "00002  " + QString::fromLatin1(addressLines[0].sliced(9).chopped(2)));
}

void TestReassembly::machineNumberGoesInFront()
{
    const QByteArrayList data{"AA0012340608311200AA"};
    // 255 is FF in hexadecimal, the largest number two digits hold.
    ExtractionResult result = run(OutputKind::K340, dumpfixture::dumpOf(data), "255");
    QCOMPARE(dumpfixture::readFile(result.targetPath), "FF0012340608311200AA\r\n");

    const QByteArrayList k560{"FF9912345678060831120059FF99"};
    // K560 has three decimal digits for the machine number, so 1234 is written as its last three,
    // 234.
    result = run(OutputKind::K560, dumpfixture::dumpOf(k560), "1234");
    QCOMPARE(dumpfixture::readFile(result.targetPath), "23412345678060831120059\r\n");
}

enum class AtRecordPath { Nothing, File, FileWithSecondName, SymbolicLink, Folder };

void TestReassembly::intermediateIsDeletedAndRecordFileReplaced_data()
{
    QTest::addColumn<AtRecordPath>("before");
    QTest::newRow("no earlier file") << AtRecordPath::Nothing;
    QTest::newRow("an earlier file") << AtRecordPath::File;
    QTest::newRow("an earlier file with a second name") << AtRecordPath::FileWithSecondName;
    QTest::newRow("a symbolic link") << AtRecordPath::SymbolicLink;
    QTest::newRow("a folder") << AtRecordPath::Folder;
}

// Whatever held the record file's name before, the run ends with the new records there and
// nothing else left behind; only a folder in its place makes the run fail, and stays as it was.
void TestReassembly::intermediateIsDeletedAndRecordFileReplaced()
{
    QFETCH(AtRecordPath, before);
    const QByteArray earlier = "OLD RECORDS\r\n";
    const QString recordPath = m_folder + "/K340Hex_End.txt";
    const QString otherPath = m_folder + "/other.txt";
    // In the order in which filesIn() gives the names. "other.txt" sorts after both, so the cases
    // below can simply append it.
    QStringList filesAfter{"K340Hex_End.txt", "dump.hex"};
    switch (before) {
    case AtRecordPath::Nothing:
        break;
    case AtRecordPath::File:
        dumpfixture::writeFile(recordPath, earlier);
        break;
    case AtRecordPath::FileWithSecondName:
        dumpfixture::writeFile(recordPath, earlier);
        // A hard link: both names now stand for the same file, so writing into it in place would
        // change other.txt too.
        QCOMPARE(::link(QFile::encodeName(recordPath), QFile::encodeName(otherPath)), 0);
        filesAfter << "other.txt";
        break;
    case AtRecordPath::SymbolicLink:
        dumpfixture::writeFile(otherPath, earlier);
        // The link stands at the record file's path and points to other.txt. Writing through it
        // would change that file and leave the link there.
        QVERIFY(QFile::link(otherPath, recordPath));
        filesAfter << "other.txt";
        break;
    case AtRecordPath::Folder:
        QVERIFY(QDir(m_folder).mkdir("K340Hex_End.txt"));
        filesAfter = QStringList{"dump.hex"};
        break;
    }

    const ExtractionResult result = run(
        OutputKind::K340,
        dumpfixture::recordLine("AA0012340608311200AA") + "\r\n" + dumpfixture::EndRecord, "18");
    // Checked before the result, so that a failed run also must leave no intermediate or temporary
    // file behind.
    QCOMPARE(dumpfixture::filesIn(m_folder), filesAfter);
    if (before == AtRecordPath::Folder) {
        QVERIFY(!result.ok);
        QVERIFY2(dumpfixture::errorText(result).contains("K340Hex_End.txt"),
                 qPrintable(dumpfixture::errorText(result)));
        QVERIFY(QFileInfo(recordPath).isDir());
        return;
    }
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    QVERIFY2(dumpfixture::warningText(result).isEmpty(),
             qPrintable(dumpfixture::warningText(result)));
    QCOMPARE(result.targetPath, recordPath);
    // The link itself must have given way to a regular file, with its old target untouched, as the
    // last check shows.
    QVERIFY(!QFileInfo(recordPath).isSymLink());
    QCOMPARE(dumpfixture::readFile(recordPath), "120012340608311200AA\r\n");
    if (filesAfter.contains("other.txt"))
        QCOMPARE(dumpfixture::readFile(otherPath), earlier);
}

void TestReassembly::fileOfTheIntermediatesName_data()
{
    QTest::addColumn<OutputKind>("kind");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Earlier>("earlier");
    // `written` has the names of the output files seen under a temporary name during the run,
    // `filesAfter` those left at its end.
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("filesAfter");
    QTest::addColumn<QByteArray>("outputAfter");

    const QByteArray k340 = "AA0012340608311200AA";
    const QByteArray k560 = "FF9912345678060831120059FF99";
    QTest::newRow("K340, an earlier file")
        << OutputKind::K340 << k340 << Earlier::File << QStringList{"K340Hex_End.txt"}
        << QStringList{"K340Hex_End.txt", "dump.hex"} << QByteArray("120012340608311200AA\r\n");
    QTest::newRow("K560, an earlier file")
        << OutputKind::K560 << k560 << Earlier::File << QStringList{"K560Hex_End.txt"}
        << QStringList{"K560Hex_End.txt", "dump.hex"} << QByteArray("01812345678060831120059\r\n");
    // The folder does not appear in the files afterwards because filesIn() lists no folders; the
    // test looks for it separately.
    QTest::newRow("K340, a folder that cannot be deleted")
        << OutputKind::K340 << k340 << Earlier::Folder << QStringList{"K340Hex_End.txt"}
        << QStringList{"K340Hex_End.txt", "dump.hex"} << QByteArray("120012340608311200AA\r\n");
    // Here the intermediate file is the output itself, so the earlier file of that name is
    // replaced, not just removed. It ends up with the data line and an empty line.
    QTest::newRow("standard data, an earlier file")
        << OutputKind::StandardData << k340 << Earlier::File << QStringList{"153824.txt"}
        << QStringList{"153824.txt", "dump.hex"} << k340 + "\r\n\r\n";
}

// A terminal kind writes its record file alone, yet leaves no file of the intermediate's name
// behind, and says so when it cannot remove one; standard data writes its intermediate file.
void TestReassembly::fileOfTheIntermediatesName()
{
    QFETCH(OutputKind, kind);
    QFETCH(QByteArray, data);
    QFETCH(Earlier, earlier);
    QFETCH(QStringList, written);
    QFETCH(QStringList, filesAfter);
    QFETCH(QByteArray, outputAfter);

    // The name is asked for, not spelled out, as it depends on the kind and the run time.
    const QString intermediate =
        m_folder + '/' + quorvel::intermediateFileName(quorvel::kindSettings(kind), RunTime);
    if (earlier == Earlier::File)
        dumpfixture::writeFile(intermediate, "EARLIER\r\n");
    else
        QVERIFY(QDir().mkpath(intermediate + "/inside"));

    const QString source = dumpfixture::writeFile(
        m_folder + "/dump.hex", dumpfixture::recordLine(data) + "\r\n" + dumpfixture::EndRecord);
    // The first group is the output's final name, which stands before the part that marks it as
    // temporary.
    const QRegularExpression temporary(R"((.*)\.quorvel-[0-9a-z]+\.tmp$)");
    QStringList writtenDuringRun;
    quorvel::RunTuning tuning;
    // Looks into the folder while the run is under way, as the temporary names are gone
    // afterwards. Each name is noted once, however many progress calls come; the list is captured
    // by reference and outlives the run.
    tuning.observer.progress = [&](qint64, qint64) {
        for (const QString &name : dumpfixture::filesIn(m_folder)) {
            const QRegularExpressionMatch match = temporary.match(name);
            if (match.hasMatch() && !writtenDuringRun.contains(match.captured(1)))
                writtenDuringRun << match.captured(1);
        }
    };
    const ExtractionResult result = quorvel::runExtraction(
        ExtractionRequest{source, kind, "18", m_folder, RunTime}, m_listing, tuning);
    QVERIFY2(result.ok, qPrintable(dumpfixture::errorText(result)));
    // The lists must be equal, so for a terminal kind an intermediate file written and deleted
    // again within the run would show up here.
    QCOMPARE(writtenDuringRun, written);
    QCOMPARE(dumpfixture::filesIn(m_folder), filesAfter);
    QCOMPARE(dumpfixture::readFile(result.targetPath), outputAfter);
    // A folder that cannot be removed is no reason to fail: the records are written all the same,
    // and the warning names what was left.
    if (earlier == Earlier::Folder) {
        QVERIFY2(dumpfixture::warningText(result).contains("无法删除中间文件"),
                 qPrintable(dumpfixture::warningText(result)));
        QVERIFY2(dumpfixture::warningText(result).contains(QFileInfo(intermediate).fileName()),
                 qPrintable(dumpfixture::warningText(result)));
        QVERIFY(QFileInfo(intermediate).isDir());
    } else {
        QVERIFY2(dumpfixture::warningText(result).isEmpty(),
                 qPrintable(dumpfixture::warningText(result)));
    }
}

QTEST_GUILESS_MAIN(TestReassembly)
#include "tst_reassembly.moc"
