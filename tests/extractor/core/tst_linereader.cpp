/*
 * Checks LineReader against a plain splitter that has the whole text in memory. Every sample text
 * is read through a QBuffer at several chunk sizes, and the lines got are compared with those of
 * referenceLines(), which is the yardstick. Lines over KeptLength are compared by their first
 * KeptLength characters alone. A separate test uses a device that fails once its data is used up,
 * and expects the finished line first and the error after it.
 */
#include "input/linereader.h"

#include <QBuffer>
#include <QTest>

using quorvel::LineReader;

namespace {

constexpr qsizetype KeptLength = 8;

QByteArray withoutTrailingBlanks(QByteArray line)
{
    // Blanks alone are dropped, not tabs. A line of nothing but blanks becomes empty yet still
    // counts as a line.
    while (line.endsWith(' '))
        line.chop(1);
    return line;
}

// The lines as a reader that holds the whole text sees them.
QByteArrayList referenceLines(const QByteArray &text)
{
    QByteArrayList lines;
    QByteArray current;
    // Set once a character has come since the last line end. A text ending in a line end thus gets
    // no extra line, while "ab\n   " still gets a second one, empty after its blanks are dropped.
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines << withoutTrailingBlanks(current);
            current.clear();
            open = false;
            // CR LF is one line end, so its LF is skipped here: "a\r\n\rb" gives "a", "" and "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
            open = true;
        }
    }
    if (open)
        lines << withoutTrailingBlanks(current);
    return lines;
}

// Hands out its data, then fails.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(QByteArray data)
        : m_data(std::move(data))
    {}

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_data.isEmpty()) {
            setErrorString(QStringLiteral("device gone"));
            return -1;
        }
        const qint64 size = std::min<qint64>(maxSize, m_data.size());
        std::memcpy(data, m_data.constData(), size_t(size));
        m_data.remove(0, size);
        return size;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
};

} // namespace

class TestLineReader : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void readError();
};

void TestLineReader::lines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("chunkSize");

    const QList<QPair<const char *, QByteArray>> texts{
        {"LF", "ab\ncd\n"},
        {"CR LF", "ab\r\ncd\r\n"},
        {"CR", "ab\rcd\r"},
        {"mixed and empty lines", "a\r\n\rb\n\nc\r\r\n\n\r"},
        {"trailing blanks", "ab   \ncd  \r\n  \n"},
        {"no end mark", "ab\ncd"},
        {"blank last line", "ab\n   "},
        {"empty", ""},
        {"long lines", "0123456789abcdef\n0123456789abcdefXY  Z\r\nab\r0123456789abcdef    "},
        {"long blank tail", "ab" + QByteArray(40, ' ') + "\r\nx"},
        {"long blank tail at the end", "abcdefgh" + QByteArray(40, ' ')},
        {"blanks kept before later text", "ab" + QByteArray(40, ' ') + "Z\r\ncd"},
        {"blank at the kept length", "abcdefg " + QByteArray(40, ' ') + "Z"},
    };
    // Small chunks put every line end and every line start at a chunk boundary somewhere.
    for (const auto &[name, text] : texts) {
        // 8 and 9 are the kept length and one more; 4096 takes in any of these texts at once.
        for (const qsizetype chunkSize : {1, 2, 3, 5, 8, 9, 13, 4096})
            QTest::addRow("%s, chunk %d", name, int(chunkSize)) << text << chunkSize;
    }
}

void TestLineReader::lines()
{
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, chunkSize);

    QBuffer device(&text);
    QVERIFY(device.open(QIODevice::ReadOnly));
    LineReader reader(device, KeptLength, chunkSize);
    QByteArrayList got;
    QByteArrayView line;
    LineReader::Status status;
    while ((status = reader.next(line)) == LineReader::Status::Line)
        got << line.toByteArray();
    QCOMPARE(status, LineReader::Status::End);

    const QByteArrayList expected = referenceLines(text);
    QCOMPARE(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        // A long line may come as its first KeptLength characters, blanks included.
        if (expected[i].size() <= KeptLength) {
            QCOMPARE(got[i], expected[i]);
        } else {
            QVERIFY(got[i].size() >= KeptLength);
            // "abcdefg " with 40 more blanks and a Z must come with its eighth character, a blank,
            // still there, since text follows it.
            QCOMPARE(got[i].left(KeptLength), expected[i].left(KeptLength));
        }
    }
}

void TestLineReader::readError()
{
    FailingDevice device("ab\ncd");
    // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, so the reader's
    // requests reach readData() as they are made.
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    LineReader reader(device, KeptLength, 4);
    QByteArrayView line;
    QCOMPARE(reader.next(line), LineReader::Status::Line);
    QCOMPARE(line, "ab");
    // The "cd" begun before the failure has no line end and is not given out as a line.
    QCOMPARE(reader.next(line), LineReader::Status::ReadError);
    QCOMPARE(reader.errorString(), "device gone");
}

QTEST_GUILESS_MAIN(TestLineReader)
#include "tst_linereader.moc"
