#include "deflatepiece.h"

#include <QRandomGenerator>
#include <QTest>

#include <zlib.h>

using namespace quorvel;

namespace {

// A raw deflate stream inflated whole; empty with `ended` false when it stops short of its
// end or runs on past it.
QByteArray inflated(const QByteArray &stream, bool &ended)
{
    z_stream inflater{};
    inflateInit2(&inflater, -15);
    QByteArray text;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    inflater.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    inflater.avail_in = uInt(stream.size());
    int result = Z_OK;
    while (result == Z_OK) { // Z_BUF_ERROR once the input ends short of the stream's end
        inflater.next_out = reinterpret_cast<Bytef *>(buffer.data());
        inflater.avail_out = uInt(buffer.size());
        result = inflate(&inflater, Z_NO_FLUSH);
        text.append(buffer.constData(), buffer.size() - qsizetype(inflater.avail_out));
    }
    ended = result == Z_STREAM_END && inflater.avail_in == 0;
    inflateEnd(&inflater);
    return text;
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(21);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

} // namespace

class TestDeflatePiece : public QObject
{
    Q_OBJECT

private slots:
    void piecesJoinIntoOneStream_data();
    void piecesJoinIntoOneStream();
    void failsAsAValue_data();
    void failsAsAValue();
};

void TestDeflatePiece::piecesJoinIntoOneStream_data()
{
    QTest::addColumn<QByteArrayList>("texts");

    const QByteArray row = "<row r=\"2\"><c r=\"A2\" s=\"2\"><v>46082</v></c></row>";
    QTest::newRow("one piece") << QByteArrayList{"<sheetData/>"};
    QTest::newRow("empty pieces around one") << QByteArrayList{"", row, ""};
    QTest::newRow("empty alone") << QByteArrayList{""};
    // Text that repeats across a seam must not be taken from the piece before it.
    QTest::newRow("repeats across seams")
        << QByteArrayList{row.repeated(3000), row.repeated(3000), row.repeated(10)};
    // Incompressible: each piece comes out larger than its text.
    QTest::newRow("random bytes") << QByteArrayList{randomBytes(300000), "tail",
                                                    randomBytes(70000)};
}

// Pieces compressed apart and laid end to end are one stream of their texts laid end to end,
// whose CRC is the joined one.
void TestDeflatePiece::piecesJoinIntoOneStream()
{
    QFETCH(QByteArrayList, texts);

    QByteArray stream;
    QByteArray whole;
    quint32 crc = 0;
    for (qsizetype index = 0; index < texts.size(); ++index) {
        const auto compressed = deflatePiece(texts[index], index == texts.size() - 1);
        QVERIFY(std::holds_alternative<DeflatedPiece>(compressed));
        const DeflatedPiece &piece = std::get<DeflatedPiece>(compressed);
        QCOMPARE(piece.textSize, texts[index].size());
        stream += piece.bytes;
        whole += texts[index];
        crc = joinedCrc(crc, piece.crc, piece.textSize);
    }
    bool ended = false;
    const QByteArray text = inflated(stream, ended);
    QVERIFY(ended);
    QCOMPARE(text.size(), whole.size());
    QVERIFY(text == whole);
    QCOMPARE(crc, quint32(crc32(0, reinterpret_cast<const Bytef *>(whole.constData()),
                                uInt(whole.size()))));
}

void TestDeflatePiece::failsAsAValue_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("last");
    QTest::addColumn<int>("code");

    QTest::newRow("best level") << 9 << true << Z_OK;
    QTest::newRow("level above the best, middle piece") << 10 << false << Z_STREAM_ERROR;
    QTest::newRow("level above the best, last piece") << 10 << true << Z_STREAM_ERROR;
    QTest::newRow("level below the default") << -2 << true << Z_STREAM_ERROR;
}

// What zlib refuses comes back as a failure with its reason, not as an exception, which would end
// the worker thread that compresses the piece and with it the program.
void TestDeflatePiece::failsAsAValue()
{
    QFETCH(int, level);
    QFETCH(bool, last);
    QFETCH(int, code);

    const QByteArray text = QByteArray("<row/>").repeated(1000);
    const auto compressed = deflatePiece(text, last, level);
    if (code == Z_OK) {
        QVERIFY(std::holds_alternative<DeflatedPiece>(compressed));
        return;
    }
    QVERIFY(std::holds_alternative<DeflateFailure>(compressed));
    const DeflateFailure failure = std::get<DeflateFailure>(compressed);
    QCOMPARE(failure.code, code);
    QCOMPARE(failureOf(failure), (Failure{.kind = FailureKind::WorkbookNotCompressed,
                                          .reason = QString::fromLatin1(zError(code))}));
}

QTEST_GUILESS_MAIN(TestDeflatePiece)
#include "tst_deflatepiece.moc"
