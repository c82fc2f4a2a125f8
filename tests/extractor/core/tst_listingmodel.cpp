/*
 * Checks the listing's storage at three levels: the model with its signals and batches, single
 * chunks with packed and squeezed rows, and whole listings compared by beginsWith(). Most of the
 * chunk tests fill a chunk from known line numbers and texts, read everything back, call squeeze()
 * and read it back again, since squeezing may change how rows are held but not what they say. The
 * sample rows are chosen around the points where the form of the line numbers or texts may have to
 * change.
 */
#include "dumpfixture.h"
#include "kernels/dispatch.h"
#include "listing/listingmodel.h"
#include "listing/listingrows.h"

#include <QSignalSpy>
#include <QTest>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

using quorvel::ListingModel;

namespace {

// A text handed over from the very end of a page whose next page may not be touched, so that a
// read past the text's end faults in every build, not only under the address sanitizer.
class TextAtPageEnd
{
public:
    TextAtPageEnd()
        : m_pageSize(qsizetype(sysconf(_SC_PAGESIZE)))
        , m_pages(mmap(nullptr, size_t(2 * m_pageSize), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {
        // Only the second page is closed to access; the first stays writable for the texts.
        // qFatal() ends the program, so no test goes on without the guard.
        if (m_pages == MAP_FAILED ||
            mprotect(static_cast<char *>(m_pages) + m_pageSize, size_t(m_pageSize), PROT_NONE) != 0)
            qFatal("no guarded page for the texts");
    }
    ~TextAtPageEnd() { munmap(m_pages, size_t(2 * m_pageSize)); }
    // A copy would unmap the same pages a second time in its destructor.
    TextAtPageEnd(const TextAtPageEnd &) = delete;
    TextAtPageEnd &operator=(const TextAtPageEnd &) = delete;

    // The text must fit into one page. All texts share that page, so a view holds its text only
    // until the next call. An empty text gives an empty view right at the start of the closed
    // page.
    QByteArrayView place(const QByteArray &text)
    {
        char *const end = static_cast<char *>(m_pages) + m_pageSize;
        std::memcpy(end - text.size(), text.constData(), size_t(text.size()));
        return QByteArrayView(end - text.size(), text.size());
    }

private:
    // Must stay declared before m_pages, whose initializer already uses the page size.
    qsizetype m_pageSize;
    void *m_pages;
};

} // namespace

class TestListingModel : public QObject
{
    Q_OBJECT

private slots:
    void linesAsShown();
    void appendOutsideBatchShowsAtOnce();
    void batchInsertsOnceAtItsEnd();
    void clearDropsRowsOfOpenBatch();
    void lineNumbersBeyond32Bits();
    void chunksKeepTheirPlace();
    void squeezedChunkReadsTheSame_data();
    void squeezedChunkReadsTheSame();
    void packedRunsReadTheSame_data();
    void packedRunsReadTheSame();
    void beginsWith_data();
    void beginsWith();
};

void TestListingModel::linesAsShown()
{
    ListingModel model;
    model.append(7, "0102");
    model.append(7, "");
    model.append(123456, "\xe9\x41");

    QCOMPARE(model.rowCount(), 3);
    // The shown line is the line number's last five digits, filled up with zeros, then two blanks
    // and the text. 123456 is therefore shown as 23456, while lineNumberAt() still gives the whole
    // number.
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), "00007  0102");
    QCOMPARE(model.lineAt(1), "00007  ");
    // Bytes are shown as Latin-1, so 0xE9 becomes the one character U+00E9; textAt() gives the
    // bytes back unchanged.
    QCOMPARE(model.lineAt(2), QString("23456  ") + QChar(0xE9) + 'A');
    QCOMPARE(model.textAt(2), "\xe9\x41");
    QCOMPARE(model.lineNumberAt(2), 123456);
    QVERIFY(!model.data(model.index(0), Qt::EditRole).isValid());
    // Row 3 is one past the last row, so its index is invalid and data() has to answer with an
    // invalid value.
    QVERIFY(!model.data(model.index(3), Qt::DisplayRole).isValid());
}

void TestListingModel::appendOutsideBatchShowsAtOnce()
{
    ListingModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.append(1, "a");
    model.append(2, "b");
    QCOMPARE(inserted.size(), 2);
    // Arguments 1 and 2 of rowsInserted are the first and last new row, argument 0 being the
    // parent. The second append reports row 1 alone.
    QCOMPARE(inserted.at(1).at(1).toInt(), 1);
    QCOMPARE(inserted.at(1).at(2).toInt(), 1);
}

void TestListingModel::batchInsertsOnceAtItsEnd()
{
    ListingModel model;
    model.append(1, "before");
    // The spies are set up after the first append, so that they count the batch's signals alone.
    QSignalSpy aboutToInsert(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    {
        const ListingModel::Batch outer(model);
        model.append(2, "a");
        {
            const ListingModel::Batch inner(model);
            model.append(3, "b");
        }
        model.append(4, "c");
        // The inner batch has already ended here, yet its row must stay hidden: rows appear when
        // the outermost batch ends. Views see one insertion of rows 1 to 3 instead of three
        // insertions.
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(inserted.size(), 0);
    }
    QCOMPARE(aboutToInsert.size(), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(inserted.at(0).at(2).toInt(), 3);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.lineAt(1), "00002  a");
    QCOMPARE(model.lineAt(3), "00004  c");
}

void TestListingModel::clearDropsRowsOfOpenBatch()
{
    ListingModel model;
    model.append(1, "shown");
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    {
        const ListingModel::Batch batch(model);
        model.append(2, "pending");
        // The row appended in the batch is dropped along with the shown one. When the batch then
        // ends it has nothing to insert, so one reset is the only signal.
        model.clear();
    }
    QCOMPARE(reset.size(), 1);
    QCOMPARE(inserted.size(), 0);
    QCOMPARE(model.rowCount(), 0);

    // The model stays usable after such a clear, and rows start from 0 again.
    model.append(5, "after");
    QCOMPARE(model.lineAt(0), "00005  after");
}

void TestListingModel::lineNumbersBeyond32Bits()
{
    const qint64 big = (qint64(1) << 32) + 5;
    ListingModel model;
    // 4294967295 is the largest number that fits 32 bits. The rows after it need the upper half:
    // it steps to 1, stays there for a repeated number and then jumps to 3.
    model.append(4294967295, "a");
    model.append(big, "b");
    model.append(big, "c");
    model.append(qint64(3) << 32, "d");

    QCOMPARE(model.lineNumberAt(0), 4294967295);
    QCOMPARE(model.lineNumberAt(1), big);
    QCOMPARE(model.lineNumberAt(2), big);
    QCOMPARE(model.lineNumberAt(3), qint64(3) << 32);
    // 2^32 + 5 is 4294967301, whose last five digits are 67301.
    QCOMPARE(model.lineAt(1), "67301  b");
    QCOMPARE(model.textAt(3), "d");
}

void TestListingModel::chunksKeepTheirPlace()
{
    quorvel::ListingChunk uniform;
    uniform.append(1, "0012");
    uniform.append(1, "0034");
    quorvel::ListingChunk mixed;
    mixed.append(2, "ab");
    mixed.append(3, "");
    mixed.append(3, "cdef");

    ListingModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    {
        const ListingModel::Batch batch(model);
        model.append(4, "own");
        model.appendChunk(std::move(uniform), 100);
        // An empty chunk leaves no row and must not disturb its neighbours.
        model.appendChunk(quorvel::ListingChunk(), 200);
        model.append(150, "own again");
        model.appendChunk(std::move(mixed), 200);
    }
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(dumpfixture::listingLines(model),
             QStringList({"00004  own", "00101  0012", "00101  0034", "00150  own again",
                          "00202  ab", "00203  ", "00203  cdef"}));

    quorvel::ListingChunk late;
    late.append(7, "x");
    model.appendChunk(std::move(late), 300);
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(model.lineAt(7), "00307  x");
}

void TestListingModel::squeezedChunkReadsTheSame_data()
{
    QTest::addColumn<QList<qint64>>("lines");
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("suffix");

    // Prefix and suffix are the common ends the chunk is told of before its first row. They are a
    // hint only: rows without them must read back just as well.
    const auto add = [](const char *name, const QList<qint64> &lines, const QByteArrayList &texts,
                        const QByteArray &prefix = {}, const QByteArray &suffix = {}) {
        QTest::newRow(name) << lines << texts << prefix << suffix;
    };
    add("counting up", {5, 6, 7}, {"a", "bb", ""});
    // From 5 to 65540 is 65535, the most that two bytes hold; the next case goes one further, with
    // 65541 - 5 = 65536.
    add("short steps", {5, 5, 9, 65540}, {"aa", "bb", "cc", "dd"});
    add("wide steps", {5, 65541, 65541}, {"a", "b", "cde"});
    add("beyond 32 bits", {1, qint64(1) << 32, (qint64(1) << 32) + 1}, {"a", "b", "c"});
    QList<qint64> blockSteps;
    QList<qint64> wideBlockSteps;
    QByteArrayList sixtyFive;
    // Over all 200 rows 3 * i reaches 597, too much for one byte, and 1000 * i reaches 199000, too
    // much for two. Over 64 rows they reach 189 and 63000, which do fit.
    for (int i = 0; i < 200; ++i) {
        blockSteps << 3 * i;
        wideBlockSteps << 1000 * i;
        sixtyFive << QByteArray::number(i, 16).rightJustified(4, '0');
    }
    add("steps in blocks of rows", blockSteps, sixtyFive);
    // Records, two to a line, one step beyond a byte within a block, and a few that are no
    // digits: the line numbers and the texts change their form as they come.
    QList<qint64> recordLines;
    QByteArrayList recordTexts;
    for (int i = 0; i < 300; ++i) {
        recordLines << i / 2 + (i >= 100 ? 1000 : 0);
        QByteArray middle = QByteArray::number(i).rightJustified(16, '0');
        // Rows 5, 102, 199 and 296 get a B as the fourth character of their middle, so that
        // letters turn up among rows of decimal digits.
        if (i % 97 == 5)
            middle[3] = 'B';
        recordTexts << "12" + middle + "AA";
    }
    add("records of many lines", recordLines, recordTexts, "12", "AA");
    add("wide steps in blocks of rows", wideBlockSteps, sixtyFive);
    // Texts of hexadecimal digits are packed; every other text is kept as it came.
    add("records with common ends", {1, 1, 2},
        {"120012340608311200AA", "120012350608311201AA", "1200123A0608311202AA"}, "12", "AA");
    // The literal is broken after \xb5 because a hexadecimal escape takes in all the digits that
    // follow; written in one piece it would run on into the 00AA.
    add("records, a middle with a blank, a byte from 0x80 or lower case", {1, 2, 3, 4, 5},
        {"120012340608311200AA", "12001234 608311200AA",
         "120012340608311\xb5"
         "00AA",
         "12abcdef0608311201AA", "120012340608311203AA"},
        "12", "AA");
    add("a short record first, then records", {1, 2, 2, 3},
        {"1234AA", "120012340608311200AA", "120012350608311201AA", "120012360608311202AA"}, "12",
        "AA");
    // Shorter than a word, after rows whose ends are compared as words.
    add("records, then shorter ones", {1, 2, 3, 4},
        {"120012340608311200AA", "12AA", "120AA", "120012350608311201AA"}, "12", "AA");
    add("a record with other ends", {1, 2, 3},
        {"120012340608311200AA", "130012350608311201AA", "120012350608311201AB"}, "12", "AA");
    // The two ends have four characters together and each text has two, so no row here can be
    // split into prefix, middle and suffix.
    add("ends longer than a text", {1, 2}, {"AB", "CD"}, "ABC", "D");
    add("upper-case data", {1, 2, 3}, {"0123456789ABCDEF", "FEDCBA9876543210", "00"});
    add("lower-case data", {1, 2}, {"0123456789abcdef", "fedcba9876543210"});
    add("digits, then letters of each case", {1, 2, 3, 4},
        {"0123456789012345", "0123456789abcdef", "0123456789ABCDEF", "0123456789abcdef"});
    add("mixed case in one text", {1, 2, 3}, {"aBcD0000", "ABCD0000", "ABCD0001"});
    add("odd lengths", {1, 2, 3, 4}, {"ABC", "DEF", "123", "4567"});
    add("other lengths among them", {1, 2, 3, 4, 5},
        {"0102030405060708", "0800", "1112131415161718", "", "2122232425262728"});
    // Texts are packed at the first one's length as they come; when most have another length,
    // or too few of them could be packed, they are taken anew.
    add("first text of another length than most", {1, 2, 3, 4},
        {"0800", "0102030405060708", "1112131415161718", "2122232425262728"});
    // Of the three texts as long as the first...
    add("first length common, most of it no digits", {1, 2, 3, 4, 5},
        {"0123", "wxyz", "ABCD", "stuv", "0000000"});
    add("no hexadecimal digits", {1, 2, 3, 4}, {"AB CD", "xyz", "\xe9\xff", "0G"});
    add("long texts, one with a letter that is no digit", {1, 2, 3},
        {"0123456789ABCDEF0123", "012G456789ABCDEF0123", "0123456789ABCDEF4567"});
    add("long texts, one with a byte from 0x80", {1, 2, 3},
        {"0123456789ABCDEF0123",
         "0123456789\xb5"
         "BCDEF0123",
         "FEDCBA9876543210FEDC"});
    add("long texts, one of mixed case", {1, 2, 3},
        {"0123456789ABCDEF0123", "0123456789AbCDEF0123", "0123456789ABCDEF4567"});
    // Twenty characters are sixteen and a rest of four. The letter that is no digit stands in that
    // rest, so looking at the first sixteen would not find it.
    add("long texts, a letter that is no digit in the last four", {1, 2, 3},
        {"0123456789ABCDEF0123", "0123456789ABCDEF012g", "0123456789ABCDEF4567"});
    add("long texts, the other letter case in the last four", {1, 2, 3},
        {"0123456789ABCDEF0123", "0123456789ABCDEF012a", "0123456789ABCDEF4567"});
    // Three characters of prefix and no suffix leave twenty in the middle. The second row has G
    // and H there, and the third has lower-case letters.
    add("K560 records with common ends", {1, 1, 2, 3},
        {"01812345678060831120059", "018ABCDEFGH060831120059", "018abcd5678060831120059",
         "01887654321061231235959"},
        "018");
    add("one packable text of three", {1, 2, 3}, {"AB", "xy", "zz"});
    add("a blank and bytes from 0x80", {1, 2, 3, 4, 5},
        {"1234 678", "12345678",
         "1234\xb5"
         "678",
         "123456789", "1234567\xb0"});
}

void TestListingModel::squeezedChunkReadsTheSame()
{
    QFETCH(QList<qint64>, lines);
    QFETCH(QByteArrayList, texts);
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, suffix);

    // Once every text as any row, once the texts with the common ends as rows known to have them,
    // as formed records are appended, each from a page's end; packed by each kernel set this
    // processor runs.
    TextAtPageEnd atPageEnd;
    for (const quorvel::KernelSet set : quorvel::availableKernelSets()) {
        for (const bool knownEnds : {false, true}) {
            const QByteArray setName = quorvel::kernelSetName(set).toByteArray();
            const QByteArray way = setName + (knownEnds ? ", known ends" : ", any rows");
            quorvel::ListingChunk chunk;
            chunk.setKernelSet(set);
            chunk.setCommonEnds(prefix, suffix);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QByteArray &text = texts[i];
                // The length is checked too, since a text shorter than both ends together could
                // begin with one and end with the other where they overlap.
                if (knownEnds && text.size() >= prefix.size() + suffix.size() &&
                    text.startsWith(prefix) && text.endsWith(suffix)) {
                    // withKernels() passes an object whose type stands for the kernel set;
                    // decltype turns it into the template argument, so that the set is chosen
                    // while the program runs.
                    quorvel::kernels::withKernels(set, [&](auto kernels) {
                        chunk.appendWithCommonEnds<decltype(kernels)>(lines[i],
                                                                      atPageEnd.place(text));
                    });
                } else {
                    chunk.append(lines[i], text);
                }
            }
            // Read back before squeeze() as well, which tells a fault made while appending from
            // one made by squeezing. The guarded page has been written over by then, so the chunk
            // must have its own copy of the texts.
            for (qsizetype i = 0; i < lines.size(); ++i)
                QVERIFY2(chunk.textAt(i) == texts[i], way.constData());
            chunk.squeeze();
            QCOMPARE(chunk.size(), lines.size());
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QCOMPARE(chunk.lineNumberAt(i), lines[i]);
                QVERIFY2(chunk.textAt(i) == texts[i], way.constData());
            }
        }
    }
}

// A caller may pack runs of rows on consecutive lines itself, between rows appended one by one.
// Each step is a row appended on its line, or (with a count) a run of rows from that line on.
struct ListingStep
{
    qint64 line;
    QByteArray text;
    // Zero means a single row that is appended as text; otherwise the same text stands on `run`
    // consecutive lines.
    qsizetype run = 0;
};

void TestListingModel::packedRunsReadTheSame_data()
{
    QTest::addColumn<QList<ListingStep>>("steps");
    QTest::addColumn<QList<qint64>>("lines");

    // Both texts have 32 hexadecimal digits and so take 16 bytes when packed.
    const QByteArray a = "0123456789ABCDEF0123456789ABCDEF";
    const QByteArray b = "00112233445566778899AABBCCDDEEFF";
    QTest::newRow("a run first") << QList<ListingStep>{{1, a, 3}, {4, b}}
                                 << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("a run after rows on the lines before")
        << QList<ListingStep>{{1, a}, {2, b}, {3, a, 2}} << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("a run after a gap")
        << QList<ListingStep>{{1, a}, {5, b, 2}, {9, a}} << QList<qint64>{1, 5, 6, 9};
    QTest::newRow("two runs with a gap")
        << QList<ListingStep>{{3, a, 2}, {8, b, 2}} << QList<qint64>{3, 4, 8, 9};
    QTest::newRow("rows of another length first")
        << QList<ListingStep>{{1, "0800"}, {2, a, 2}} << QList<qint64>{1, 2, 3};
}

void TestListingModel::packedRunsReadTheSame()
{
    QFETCH(QList<ListingStep>, steps);
    QFETCH(QList<qint64>, lines);

    quorvel::ListingChunk chunk;
    QByteArrayList texts;
    for (const ListingStep &step : steps) {
        if (step.run == 0) {
            chunk.append(step.line, step.text);
            texts << step.text;
            continue;
        }
        // The answer may be null, as when the chunk cannot take packed rows of this length. A
        // caller has to be ready to append the texts instead.
        quorvel::PackedTexts *const packer = chunk.packedRows(step.text.size());
        if (!packer) {
            // Such a chunk takes the rows one by one.
            for (qsizetype i = 0; i < step.run; ++i)
                chunk.append(step.line + i, step.text);
            texts << QByteArrayList(step.run, step.text);
            continue;
        }
        const QByteArray packed = QByteArray::fromHex(step.text);
        // The order matters: ask for room for the whole run, fill it with the packed rows end to
        // end, then make them rows of the chunk with addPackedRows(). `letters` starts from the
        // case the packer has so far and is handed back with the rows.
        uchar *const room = packer->rowRoom(step.run);
        quorvel::LetterCase letters = packer->letterCase();
        for (qsizetype i = 0; i < step.run; ++i) {
            QVERIFY(quorvel::packsWith(letters, true, false));
            std::memcpy(room + i * packed.size(), packed.constData(), size_t(packed.size()));
        }
        chunk.addPackedRows(step.line, step.run, step.text.size(), letters);
        texts << QByteArrayList(step.run, step.text);
    }
    QCOMPARE(chunk.size(), lines.size());
    // The first pass reads the chunk as it was filled, the second after squeeze(); the expected
    // rows are the same.
    for (const bool squeezed : {false, true}) {
        if (squeezed)
            chunk.squeeze();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(chunk.lineNumberAt(i), lines[i]);
            QCOMPARE(chunk.textAt(i), texts[i]);
        }
    }
}

// Texts of a listing in chunks of `perChunk` rows, with the common ends given, squeezed or
// still filling.
struct ListingParts
{
    QByteArrayList texts;
    // Must be at least 1, since listingOf() moves on by this many rows and would never end with 0.
    qsizetype perChunk = 1;
    QByteArray prefix;
    QByteArray suffix;
    bool squeezed = true;
};

namespace {

quorvel::ListingRows listingOf(const ListingParts &parts)
{
    quorvel::ListingRows rows;
    for (qsizetype first = 0; first < parts.texts.size(); first += parts.perChunk) {
        quorvel::ListingChunk chunk;
        chunk.setCommonEnds(parts.prefix, parts.suffix);
        // The last chunk may be shorter: six rows at four to a chunk give chunks of four and two.
        // Line numbers count from 1 across all chunks.
        for (qsizetype row = first; row < std::min(parts.texts.size(), first + parts.perChunk);
             ++row)
            chunk.append(row + 1, parts.texts[row]);
        if (parts.squeezed)
            chunk.squeeze();
        rows.appendChunk(std::move(chunk));
    }
    return rows;
}

} // namespace

void TestListingModel::beginsWith_data()
{
    QTest::addColumn<ListingParts>("later");
    QTest::addColumn<ListingParts>("earlier");
    QTest::addColumn<bool>("begins");

    const QByteArrayList month = {"18012345260301080059AA", "18012346260301080159AA",
                                  "18012347260301080259AA", "18012345260301170059AA",
                                  "18012346260301170159AA"};
    const QByteArrayList grown = month + QByteArrayList{"18012347260302080059AA"};
    QByteArrayList oneDigit = grown;
    // Turns 18012345260301170059AA into 18012345290301170059AA. The row is the fourth, within the
    // five that the earlier listing has, so the change must be noticed.
    oneDigit[3][9] = '9';
    QTest::newRow("grown, parts cut elsewhere")
        << ListingParts{grown, 4, "18", "AA"} << ListingParts{month, 2, "18", "AA"} << true;
    // A listing begins with itself; chunks of five rows and of one row must not matter.
    QTest::newRow("the same rows")
        << ListingParts{month, 5, "18", "AA"} << ListingParts{month, 1, "18", "AA"} << true;
    QTest::newRow("one digit differs")
        << ListingParts{oneDigit, 3, "18", "AA"} << ListingParts{month, 2, "18", "AA"} << false;
    QTest::newRow("the last earlier row differs")
        << ListingParts{grown, 6, "18", "AA"}
        << ListingParts{month.sliced(0, 4) + QByteArrayList{grown[5]}, 2, "18", "AA"} << false;
    QTest::newRow("packed with other ends")
        << ListingParts{grown, 4, "", ""} << ListingParts{month, 2, "18", "AA"} << true;
    QTest::newRow("still filling")
        << ListingParts{grown, 4, "18", "AA", false} << ListingParts{month, 2, "18", "AA"} << true;
    // Six earlier rows cannot be the beginning of five later ones, even though all five agree.
    QTest::newRow("earlier longer")
        << ListingParts{month, 2, "18", "AA"} << ListingParts{grown, 2, "18", "AA"} << false;
    // Packed alike, but the letters of one are upper case and of the other lower.
    QTest::newRow("letters in another case")
        << ListingParts{{"18ABCDEF2603010800AA", "180000002603010800AA"}, 2, "18", "AA"}
        << ListingParts{{"18abcdef2603010800AA", "180000002603010800AA"}, 2, "18", "AA"} << false;
    QTest::newRow("letters in one case, decimal digits in the other")
        << ListingParts{{"180000002603010800AA", "18ABCDEF2603010800AA"}, 1, "18", "AA"}
        << ListingParts{{"180000002603010800AA"}, 1, "18", "AA"} << true;
    QTest::newRow("a row kept as it was") << ListingParts{{month[0], "+-", month[1]}, 3, "18", "AA"}
                                          << ListingParts{{month[0], "+-"}, 2, "18", "AA"} << true;
    QTest::newRow("a row kept as it was differs")
        << ListingParts{{month[0], "+-", month[1]}, 3, "18", "AA"}
        << ListingParts{{month[0], "-+"}, 2, "18", "AA"} << false;
    QTest::newRow("odd digits between the ends")
        << ListingParts{{"1801234AA", "1801235AA", "1801236AA"}, 2, "18", "AA"}
        << ListingParts{{"1801234AA", "1801235AA"}, 1, "18", "AA"} << true;
    QTest::newRow("odd digits, the last differs")
        << ListingParts{{"1801234AA", "1801235AA", "1801236AA"}, 2, "18", "AA"}
        << ListingParts{{"1801234AA", "1801236AA"}, 1, "18", "AA"} << false;
}

void TestListingModel::beginsWith()
{
    QFETCH(ListingParts, later);
    QFETCH(ListingParts, earlier);
    QFETCH(bool, begins);
    // `later` is asked whether it starts with all rows of `earlier`; rows it has beyond them do
    // not count against it.
    QCOMPARE(listingOf(later).beginsWith(listingOf(earlier)), begins);
}

QTEST_GUILESS_MAIN(TestListingModel)
#include "tst_listingmodel.moc"
