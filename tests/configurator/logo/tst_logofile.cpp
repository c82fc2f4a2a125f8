/*
 * Checks how LogoFileReader turns a text file of hex lines into LogoPieceCount pieces of
 * LogoPieceSize bytes, and what it reports when it cannot. Most tests follow the reader's own
 * order: open() on a path or a device, nextPiece() once a line, then linesRead() and failure(),
 * whose message is compared as the window would word it. Generated texts are matched against an
 * image computed separately, and in-memory or one-byte-at-a-time devices stand in for files where
 * line ends matter. Line decoding and the default path are also tested on their own, without a
 * reader.
 */
#include "logofile.h"
#include "statusmessages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using vardeck::LogoFileReader;
using vardeck::LogoPiece;
using vardeck::LogoPieceCount;
using vardeck::LogoPieceSize;

namespace {

// Copies the piece into a QByteArray so that QCOMPARE can print both sides in hex when they
// differ. The cast is there because QByteArray takes char pointers.
QByteArray toBytes(const LogoPiece &piece)
{
    return QByteArray(reinterpret_cast<const char *>(piece.data()), LogoPieceSize);
}

// Why the reader's last open or read failed, as the window says it; empty when it did not.
QString errorText(const LogoFileReader &reader)
{
    // The tests also call this to build failure texts before they know the outcome, so a reader
    // without a failure must be handled before the dereference below.
    if (!reader.failure())
        return {};
    return vardeck::messages::describe(*reader.failure(), vardeck::messages::Wording::Window)
        .fullText();
}

// Expected piece from a short hex text, padded with zero bytes to 16.
QByteArray expectedPiece(const char *hex)
{
    QByteArray bytes = QByteArray::fromHex(hex);
    // The text may hold at most 32 digits. "11" gives the byte 0x11 and 15 zero bytes; an empty
    // text gives 16 zero bytes, which is also what an empty line decodes to.
    bytes.append(LogoPieceSize - bytes.size(), '\0');
    return bytes;
}

// Hands out one byte per read, so that a CR and the LF after it arrive in separate reads.
class TrickleDevice : public QIODevice
{
public:
    explicit TrickleDevice(QByteArray data)
        : m_data(std::move(data))
    {}
    // Sequential means no seeking and no known size, so the reader cannot step back to look at a
    // character again.
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // The base class adds the bytes QIODevice itself already holds, which m_pos has passed but
        // the caller has not yet received.
        return m_data.size() - m_pos + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // -1 tells QIODevice that nothing more will come; 0 would only mean that nothing is there
        // for now.
        if (m_pos >= m_data.size())
            return -1;
        // With no room in the target, m_pos must stay put, or a byte would be lost.
        if (maxSize < 1)
            return 0;
        *data = m_data[m_pos++];
        // One byte is returned however many were asked for, which is what separates a CR from its
        // LF.
        return 1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qsizetype m_pos = 0;
};

// 32 lines whose byte k of line n is 16n + k, digits in mixed case.
QByteArray numberedLogoText(int lineCount, const QByteArray &lineEnd)
{
    QByteArray text;
    for (int n = 0; n < lineCount; ++n) {
        QByteArray line;
        for (int k = 0; k < LogoPieceSize; ++k)
            line.append(char((LogoPieceSize * n + k) & 0xFF));
        text += (n % 2 ? line.toHex() : line.toHex().toUpper()) + lineEnd;
    }
    return text;
}

QByteArray numberedLogoImage(int lineCount)
{
    QByteArray image;
    for (int i = 0; i < lineCount * LogoPieceSize; ++i)
        image.append(char(i & 0xFF));
    return image;
}

// The QFile goes out of scope on return, which flushes and closes it, so the content is on disk
// before a reader opens the path.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

// QTest runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestLogoFile : public QObject
{
    Q_OBJECT

private slots:
    void parseLogoLine_data();
    void parseLogoLine();
    void lineEnds_data();
    void lineEnds();
    void readsKnownImageByteForByte();
    void shortFileReportsMissingLine_data();
    void shortFileReportsMissingLine();
    void stopsAfterLine32();
    void carriageReturnAtFileBufferBoundary();
    void refusedFile_data();
    void refusedFile();
    void openFailureWithoutReadPermission();
    void closesOnlyDeviceItOpened_data();
    void closesOnlyDeviceItOpened();
    void sampleLogoReadsAsWholeImage();
    void defaultLogoPath_data();
    void defaultLogoPath();
};

void TestLogoFile::parseLogoLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("example line") << QByteArray("0123456789ABCDEF0123456789abcdef")
                                  << QByteArray::fromHex("0123456789ABCDEF0123456789ABCDEF");
    QTest::newRow("upper case") << QByteArray("ABCDEFABCDEFABCDEFABCDEFABCDEFAB")
                                << QByteArray::fromHex("ABCDEFABCDEFABCDEFABCDEFABCDEFAB");
    QTest::newRow("lower case") << QByteArray("abcdefabcdefabcdefabcdefabcdefab")
                                << QByteArray::fromHex("ABCDEFABCDEFABCDEFABCDEFABCDEFAB");
    // Characters are taken in fixed pairs. Here the digit before the non-digit counts alone as
    // 0x07, not as 0x70.
    QTest::newRow("digit then non-digit") << QByteArray("7x") << expectedPiece("07");
    // A non-digit in first place makes the whole pair zero, even with a digit after it. The next
    // pair keeps its place, so FF is still the second byte.
    QTest::newRow("non-digit then digit") << QByteArray("x7FF") << expectedPiece("00FF");
    QTest::newRow("two non-digits") << QByteArray("GZ11") << expectedPiece("0011");
    // Ten full pairs and a lone B: the leftover digit becomes 0x0B in the eleventh byte, and the
    // other five stay zero.
    QTest::newRow("21 characters")
        << QByteArray("112233445566778899AAB") << expectedPiece("112233445566778899AA0B");
    QTest::newRow("empty line") << QByteArray() << expectedPiece("");
    QTest::newRow("one character") << QByteArray("C") << expectedPiece("0C");
    // A blank in first place is skipped within its pair, unlike another non-digit: " 7" is 0x07
    // while "x7" is 0x00.
    QTest::newRow("blank before digit") << QByteArray(" 7") << expectedPiece("07");
    QTest::newRow("blank after digit") << QByteArray("7 55") << expectedPiece("0755");
    QTest::newRow("two blanks") << QByteArray("  55") << expectedPiece("0055");
    QTest::newRow("tab before digit") << QByteArray("\tA") << expectedPiece("0A");
    QTest::newRow("line feed before digit") << QByteArray("\nA") << expectedPiece("0A");
    // The pairs are " 1" and "23". Skipping the blank across the whole line would pair "12" and
    // "3" and give 12 03 instead.
    QTest::newRow("blank does not pull in next pair")
        << QByteArray(" 123") << expectedPiece("0123");
    // Unlike the line feed above, a CR counts as a plain non-digit and makes its pair zero, so
    // line ends must be removed before a line is parsed.
    QTest::newRow("carriage return is not dropped") << QByteArray("\rA") << expectedPiece("00");
    QTest::newRow("characters after 32 ignored")
        << QByteArray("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF12")
        << QByteArray::fromHex("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    // Where char is signed these bytes are negative, so a digit test must cope with values below
    // zero.
    QTest::newRow("high bytes are not digits") << QByteArray("\xC0\xB1") << expectedPiece("00");
}

void TestLogoFile::parseLogoLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, expected);
    QCOMPARE(toBytes(vardeck::parseLogoLine(line)), expected);
}

void TestLogoFile::lineEnds_data()
{
    QTest::addColumn<bool>("trickle");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<QByteArray>>("expectedPieces");

    // CR, LF and CR LF each end one line, even when mixed. In the "empty lines" case CR LF, LF and
    // CR end three empty lines before 55. A final end mark adds no line after it, but a lone one
    // still gives one empty line, whereas an empty file gives none.
    const struct
    {
        const char *name;
        QByteArray content;
        QList<QByteArray> pieces;
    } cases[] = {
        {"LF", "11\n22\n33", {"11", "22", "33"}},
        {"CR LF", "11\r\n22\r\n33\r\n", {"11", "22", "33"}},
        {"CR", "11\r22\r33\r", {"11", "22", "33"}},
        {"mixed", "11\r\n22\n33\r44", {"11", "22", "33", "44"}},
        {"no final end mark", "11\r\n22", {"11", "22"}},
        {"empty lines", "\r\n\n\r55", {"", "", "", "55"}},
        {"CR then CR LF", "11\r\r\n22", {"11", "", "22"}},
        {"LF then CR", "11\n\r22", {"11", "", "22"}},
        {"only an end mark", "\r\n", {""}},
        {"empty file", "", {}},
    };
    // Each case becomes two rows, because a reader that finds CR LF in one block may still split
    // it when the LF comes in a later read.
    for (const auto &c : cases) {
        QList<QByteArray> pieces;
        for (const QByteArray &hex : c.pieces)
            pieces.append(expectedPiece(hex.constData()));
        QTest::addRow("%s, buffer", c.name) << false << c.content << pieces;
        QTest::addRow("%s, byte by byte", c.name) << true << c.content << pieces;
    }
}

void TestLogoFile::lineEnds()
{
    QFETCH(bool, trickle);
    QFETCH(QByteArray, content);
    QFETCH(QList<QByteArray>, expectedPieces);

    // The buffer works on content itself, not on a copy, so content has to outlive it. It is left
    // closed here, so the reader has to open it.
    QBuffer buffer(&content);
    TrickleDevice trickleDevice(content);
    QIODevice *device = &buffer;
    if (trickle) {
        // Unbuffered keeps QIODevice from collecting bytes ahead, which would hide the separate
        // reads. This device is already open when the reader gets it.
        QVERIFY(trickleDevice.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        device = &trickleDevice;
    }

    LogoFileReader reader;
    QVERIFY(reader.open(device, QStringLiteral("bmp.txt")));
    for (const QByteArray &expected : expectedPieces) {
        const std::optional<LogoPiece> piece = reader.nextPiece();
        QVERIFY2(piece, qPrintable(errorText(reader)));
        QCOMPARE(toBytes(*piece), expected);
    }
    QVERIFY(!reader.nextPiece());
    QCOMPARE(reader.linesRead(), expectedPieces.size());
    QVERIFY(
        errorText(reader).contains(QStringLiteral("缺少第%1行").arg(expectedPieces.size() + 1)));
}

void TestLogoFile::readsKnownImageByteForByte()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bmp.txt"));
    writeFile(path, numberedLogoText(LogoPieceCount, "\r\n"));

    LogoFileReader reader;
    QVERIFY2(reader.open(path), qPrintable(errorText(reader)));
    QByteArray image;
    for (int n = 0; n < LogoPieceCount; ++n) {
        const std::optional<LogoPiece> piece = reader.nextPiece();
        QVERIFY2(piece, qPrintable(errorText(reader)));
        image += toBytes(*piece);
    }
    // Comparing the joined pieces also catches lines that are swapped, skipped or delivered twice,
    // which a check of each piece's size would miss.
    QCOMPARE(image, numberedLogoImage(LogoPieceCount));
    QCOMPARE(reader.linesRead(), LogoPieceCount);
}

void TestLogoFile::shortFileReportsMissingLine_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("expectedError");

    QTest::newRow("31 lines") << 31
                              << QStringLiteral(
                                     "LOGO文件“short.txt”只有31行，缺少第32行，下载未完成。");
    QTest::newRow("empty file") << 0
                                << QStringLiteral(
                                       "LOGO文件“short.txt”只有0行，缺少第1行，下载未完成。");
}

void TestLogoFile::shortFileReportsMissingLine()
{
    QFETCH(int, lineCount);
    QFETCH(QString, expectedError);

    QByteArray content = numberedLogoText(lineCount, "\r\n");
    QBuffer buffer(&content);
    LogoFileReader reader;
    QVERIFY(reader.open(&buffer, QStringLiteral("short.txt")));
    for (int n = 0; n < lineCount; ++n)
        QVERIFY(reader.nextPiece());
    QVERIFY(!reader.nextPiece());
    QCOMPARE(reader.linesRead(), lineCount);
    // The first line of the message says what is wrong; the rest is the file's format.
    QCOMPARE(errorText(reader).section(u'\n', 0, 0), expectedError);
}

void TestLogoFile::stopsAfterLine32()
{
    QByteArray content = numberedLogoText(40, "\r\n");
    // 32 digits and CR LF make 34 characters, so 32 lines end at position 1088 of the 1360 bytes
    // in the buffer.
    const qsizetype lineLength = content.indexOf("\r\n") + 2;
    QBuffer buffer(&content);
    LogoFileReader reader;
    QVERIFY(reader.open(&buffer, QStringLiteral("long.txt")));

    QByteArray image;
    for (int n = 0; n < LogoPieceCount; ++n)
        image += toBytes(reader.nextPiece().value());
    QCOMPARE(image, numberedLogoImage(LogoPieceCount));
    QCOMPARE(buffer.pos(), lineLength * LogoPieceCount);

    // The call after the last piece must fail without touching the device or counting a line,
    // although eight more lines are there.
    QVERIFY(!reader.nextPiece());
    QCOMPARE(reader.linesRead(), LogoPieceCount);
    QCOMPARE(buffer.pos(), lineLength * LogoPieceCount);
}

// QFile reads ahead in blocks of 16384 bytes; the CR LF of this line straddles the first block's
// end and must still count as one end mark.
void TestLogoFile::carriageReturnAtFileBufferBoundary()
{
    constexpr qsizetype FileBlockSize = 16384;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bmp.txt"));
    // The CR is at offset 16383, the last byte of the first block, and the LF at 16384. Were they
    // counted as two end marks, the second piece would be an empty line instead of 22.
    writeFile(path, QByteArray(FileBlockSize - 1, 'A') + "\r\n22\r\n");

    LogoFileReader reader;
    QVERIFY(reader.open(path));
    // Only the first 32 of the 16383 characters count, which gives 16 bytes of 0xAA. The rest of
    // the line must still be read past to reach the next one.
    QCOMPARE(toBytes(reader.nextPiece().value()), QByteArray(LogoPieceSize, char(0xAA)));
    QCOMPARE(toBytes(reader.nextPiece().value()), expectedPiece("22"));
    QVERIFY(!reader.nextPiece());
    QCOMPARE(reader.linesRead(), 2);
}

void TestLogoFile::refusedFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("refusedAtOpen"); // otherwise at its first line
    QTest::addColumn<bool>("advisesOpenFile");

    QTest::newRow("empty path") << QString() << QStringLiteral("未选择LOGO文件") << true << false;
    // The default bmp.txt beside an installed program is always missing.
    QTest::newRow("missing file") << QStringLiteral("missing.txt") << QStringLiteral("文件不存在")
                                  << true << true;
    QTest::newRow("folder") << QStringLiteral("folder.txt") << QStringLiteral("文件夹") << true
                            << false;
    QTest::newRow("named pipe") << QStringLiteral("pipe.txt") << QStringLiteral("命名管道") << true
                                << false;
    QTest::newRow("link to a device")
        << QStringLiteral("zero.txt") << QStringLiteral("设备") << true << false;
    // The length shows only while reading, so open() succeeds and the first nextPiece() refuses
    // the line once it passes the limit, without taking in all 10 MB.
    QTest::newRow("10 MB single line")
        << QStringLiteral("long.txt") << QStringLiteral("第1行超过 64 KB") << false << false;
}

void TestLogoFile::refusedFile()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    QFETCH(bool, refusedAtOpen);
    QFETCH(bool, advisesOpenFile);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The whole set of files is made anew for each row, and the row's fileName picks one of them.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    // Nobody writes to this pipe, and a plain open for reading waits for a writer, so a reader
    // that did not recognise it first would hang the test.
    QCOMPARE(
        ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
    // /dev/zero never ends and never holds a line end. The link has an ordinary file name, so the
    // reader has to judge its target.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.txt"))));
    writeFile(dir.filePath(QStringLiteral("long.txt")), QByteArray(10 * 1024 * 1024, 'A'));
    // filePath() with an empty name would return the folder itself and test the wrong refusal.
    const QString path = fileName.isEmpty() ? QString() : dir.filePath(fileName);

    LogoFileReader reader;
    // A row that expects a refusal needs open() to return false, hence the negation; the others
    // must open and then fail at their first line.
    QCOMPARE(!reader.open(path), refusedAtOpen);
    if (!refusedAtOpen)
        QVERIFY(!reader.nextPiece());
    QVERIFY2(errorText(reader).contains(reason), qPrintable(errorText(reader)));
    // The message must name the path. For the empty path this check holds trivially, as any text
    // contains an empty one.
    QVERIFY2(errorText(reader).contains(QDir::toNativeSeparators(path)),
             qPrintable(errorText(reader)));
    QCOMPARE(errorText(reader).endsWith(vardeck::messages::ChooseWithOpenFileAdvice),
             advisesOpenFile);
    // Once refused, the reader must go on giving nothing, whether it failed at opening or at the
    // line.
    QVERIFY(!reader.nextPiece());
}

void TestLogoFile::openFailureWithoutReadPermission()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("locked.txt"));
    writeFile(path, numberedLogoText(LogoPieceCount, "\r\n"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // An account such as root can read the file in spite of its permissions; the open would then
    // succeed and there would be no failure to check.
    if (QFileInfo(path).isReadable())
        QSKIP("this user may read any file");

    LogoFileReader reader;
    QVERIFY(!reader.open(path));
    QCOMPARE(
        errorText(reader).section(u'\n', 0, 0),
        QStringLiteral("无法打开LOGO文件“%1”：没有读取权限。").arg(QDir::toNativeSeparators(path)));
}

void TestLogoFile::closesOnlyDeviceItOpened_data()
{
    QTest::addColumn<bool>("openedByCaller");
    QTest::newRow("opened by the caller") << true;
    QTest::newRow("opened by the reader") << false;
}

void TestLogoFile::closesOnlyDeviceItOpened()
{
    QFETCH(bool, openedByCaller);

    QByteArray content = numberedLogoText(1, "\r\n");
    QBuffer buffer(&content);
    // Without this the buffer is closed when it reaches the reader, which then opens it and so has
    // to close it as well.
    if (openedByCaller)
        QVERIFY(buffer.open(QIODevice::ReadOnly));
    LogoFileReader reader;
    QVERIFY(reader.open(&buffer, QStringLiteral("bmp.txt")));
    QVERIFY(reader.nextPiece());
    reader.close();
    // A device the caller opened stays open after close(), since the caller may still be using it;
    // one the reader opened must be closed again.
    QCOMPARE(buffer.isOpen(), openedByCaller);
    QVERIFY(!reader.nextPiece());
}

void TestLogoFile::sampleLogoReadsAsWholeImage()
{
    // LOGO_SAMPLE_FILE has to expand to a quoted string, because QStringLiteral accepts only a
    // literal.
    QFile sample(QStringLiteral(LOGO_SAMPLE_FILE));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray content = sample.readAll();
    sample.close();

    LogoFileReader reader;
    QVERIFY2(reader.open(sample.fileName()), qPrintable(errorText(reader)));
    QByteArray image;
    for (int n = 0; n < LogoPieceCount; ++n) {
        const std::optional<LogoPiece> piece = reader.nextPiece();
        QVERIFY2(piece, qPrintable(errorText(reader)));
        image += toBytes(*piece);
    }
    // Two digits for each of the 16 bytes plus CR LF make 34 characters, so the sample must be
    // exactly 1088 bytes. A missing final line end or a stray blank fails the size check.
    constexpr int SampleLineLength = 2 * LogoPieceSize + 2;
    QCOMPARE(content.size(), LogoPieceCount * SampleLineLength);
    // fromHex() skips the line ends and decodes the file in one go, which gives an expected image
    // that does not depend on the reader.
    QCOMPARE(image, QByteArray::fromHex(content));
}

void TestLogoFile::defaultLogoPath_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("folder") << QStringLiteral("/opt/vardeck")
                            << QStringLiteral("/opt/vardeck/bmp.txt");
    // A separator already present must not be doubled; the root folder below is the case where it
    // cannot be stripped without losing the path.
    QTest::newRow("trailing separator")
        << QStringLiteral("/opt/vardeck/") << QStringLiteral("/opt/vardeck/bmp.txt");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/bmp.txt");
}

void TestLogoFile::defaultLogoPath()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, expected);
    // The rows are written with forward slashes, so the expected path is converted to the
    // platform's separators before comparing.
    QCOMPARE(vardeck::defaultLogoPath(programFolder), QDir::toNativeSeparators(expected));
}

QTEST_GUILESS_MAIN(TestLogoFile)
#include "tst_logofile.moc"
