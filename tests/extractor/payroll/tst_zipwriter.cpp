#include "zipwriter.h"

#include <QIODevice>
#include <QTest>

using namespace quorvel;

namespace {

// Counts what is written and keeps none of it, so that archives near 4 GiB cost no memory.
class DiscardingDevice : public QIODevice
{
public:
    DiscardingDevice() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    quint64 written = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        written += quint64(size);
        return size;
    }
};

// An entry whose compressed data is `size` bytes: pieces of one shared block, and a last one
// for the rest, so that gigabytes take a megabyte.
struct EntrySize
{
    const char *name;
    quint64 compressed;
};
using EntrySizes = QList<EntrySize>;

constexpr qsizetype BlockSize = qsizetype(1) << 20;
constexpr quint64 Limit = 0xFFFFFFFF; // 4 GiB - 1: the 32-bit fields' "see zip64" mark
// The bytes around an entry's data with a name of one character: its local header (30 bytes and
// the name) and its central directory header (46 and the name).
constexpr quint64 OneEntryHeaders = 31 + 47;
// The end of the central directory.
constexpr quint64 DirectoryEnd = 22;

ZipEntry entryOf(const EntrySize &size, const QByteArray &block)
{
    ZipEntry entry{size.name, {}};
    quint64 left = size.compressed;
    for (; left >= quint64(block.size()); left -= quint64(block.size()))
        entry.pieces.push_back({block, 0, block.size()});
    entry.pieces.push_back({QByteArray(qsizetype(left), 'z'), 0, qint64(left)});
    return entry;
}

} // namespace

Q_DECLARE_METATYPE(EntrySizes)

// An archive whose offsets or sizes would not fit the 32-bit fields is refused before any byte
// of it is written, so that a stream it goes to gets nothing; one just short of that is written
// whole.
class TestZipWriter : public QObject
{
    Q_OBJECT

private slots:
    void refusesWhatNeedsZip64_data();
    void refusesWhatNeedsZip64();
};

void TestZipWriter::refusesWhatNeedsZip64_data()
{
    QTest::addColumn<EntrySizes>("entries");
    QTest::addColumn<bool>("refused");

    QTest::newRow("small") << EntrySizes{{"a", 100}, {"b", 0}} << false;
    QTest::newRow("directory ends just short of the limit")
        << EntrySizes{{"a", Limit - OneEntryHeaders - 1}} << false;
    QTest::newRow("directory ends at the limit")
        << EntrySizes{{"a", Limit - OneEntryHeaders}} << true;
    QTest::newRow("one entry's data at the limit") << EntrySizes{{"a", Limit}} << true;
    // The first entry fits; the second one's header or the directory after it does not.
    QTest::newRow("second entry starts past the limit")
        << EntrySizes{{"a", Limit - 10}, {"b", 10}} << true;
    QTest::newRow("directory after the second entry past the limit")
        << EntrySizes{{"a", Limit - 2 * OneEntryHeaders}, {"b", 10}} << true;
}

void TestZipWriter::refusesWhatNeedsZip64()
{
    QFETCH(EntrySizes, entries);
    QFETCH(bool, refused);

    const QByteArray block(BlockSize, 'z');
    std::vector<ZipEntry> zipEntries;
    quint64 expected = DirectoryEnd;
    for (const EntrySize &size : entries) {
        zipEntries.push_back(entryOf(size, block));
        expected += OneEntryHeaders + size.compressed;
    }
    DiscardingDevice out;
    const std::optional<Failure> error = writeZip(out, zipEntries);
    if (refused) {
        QCOMPARE(error, Failure{.kind = FailureKind::WorkbookTooLarge});
        QCOMPARE(out.written, quint64(0));
    } else {
        QVERIFY(!error);
        QCOMPARE(out.written, expected);
    }
}

QTEST_APPLESS_MAIN(TestZipWriter)
#include "tst_zipwriter.moc"
