/*
 * Checks radixSortByKey against std::stable_sort on the same items. keyFor makes the keys for each
 * case, and the test numbers the items as they come in, sorts one copy each way and compares the
 * numbers. Each number occurs once, so equal sequences prove both the order of the keys and the
 * order kept among equal keys.
 */
#include "radixsort.h"

#include <QTest>

#include <algorithm>
#include <random>

using quorvel::WideKey;

namespace {

struct Item
{
    WideKey key;
    int order; // the place it came in
};

// How the keys of a case are made from their place and a random number.
enum class Keys {
    AllEqual,
    HighestByteOnly,
    LowestByteOnly,
    FewDistinct,
    Random,
    Ascending,
    Descending,
    RecordLike
};

WideKey keyFor(Keys keys, int place, std::mt19937_64 &random)
{
    switch (keys) {
    case Keys::AllEqual:
        return {7, 9};
    case Keys::HighestByteOnly:
        // 256 possible keys for 5000 items, so many are equal and their order of arrival counts
        // too.
        return {quint64(random() % 256) << 56, 0};
    case Keys::LowestByteOnly:
        return {0, random() % 256};
    case Keys::FewDistinct:
        // Six keys at most: three high halves, each with a low half of 0 or just the top bit. A
        // signed comparison would put that top bit first.
        return {random() % 3, random() % 2 << 63};
    case Keys::Random:
        // Values in braces are evaluated from left to right, so the high half takes the first
        // draw.
        return {random(), random()};
    case Keys::Ascending:
        // The place is spread over both halves, its last four bits at the top of the low one: 16
        // gives {1, 0} and 17 gives {1, 1 << 60}.
        return {quint64(place) >> 4, quint64(place) << 60};
    case Keys::Descending:
        return {~quint64(place) >> 4, ~quint64(place) << 60};
    case Keys::RecordLike: // twenty upper-case hexadecimal digits, the last two AA
        return {0x14'0012'00ull | random() % 100, (random() % 0x10000000000000ull) << 8 | 0xAA};
    }
    return {};
}

bool before(const WideKey &a, const WideKey &b)
{
    return a.high < b.high || (a.high == b.high && a.low < b.low);
}

} // namespace

Q_DECLARE_METATYPE(Keys)

class TestRadixSort : public QObject
{
    Q_OBJECT

private slots:
    void sortsAsStableSort_data();
    void sortsAsStableSort();
};

void TestRadixSort::sortsAsStableSort_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<int>("count");

    QTest::newRow("none") << Keys::Random << 0;
    QTest::newRow("one") << Keys::Random << 1;
    QTest::newRow("all equal keep their order") << Keys::AllEqual << 1000;
    QTest::newRow("only the highest byte differs") << Keys::HighestByteOnly << 5000;
    QTest::newRow("only the lowest byte differs") << Keys::LowestByteOnly << 5000;
    QTest::newRow("few distinct keys, many copies") << Keys::FewDistinct << 5000;
    QTest::newRow("random keys") << Keys::Random << 20000;
    QTest::newRow("already sorted") << Keys::Ascending << 20000;
    QTest::newRow("sorted backwards") << Keys::Descending << 20000;
    QTest::newRow("keys of records") << Keys::RecordLike << 20000;
}

void TestRadixSort::sortsAsStableSort()
{
    QFETCH(Keys, keys);
    QFETCH(int, count);

    // The seed comes from the case itself, so each run sorts the same keys and a failure can be
    // repeated.
    std::mt19937_64 random(uint(count) + uint(keys));
    std::vector<Item> items;
    for (int place = 0; place < count; ++place)
        items.push_back({keyFor(keys, place, random), place});
    std::vector<Item> expected = items;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Item &a, const Item &b) { return before(a.key, b.key); });

    // Starts empty, and the sorted result is read from items, not from here.
    std::vector<Item> spare;
    quorvel::radixSortByKey(items, spare, [](const Item &item) { return item.key; });
    // The loop indexes both vectors by the size of one, so the sizes must agree first.
    QCOMPARE(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].order != expected[i].order)
            QCOMPARE(items[i].order, expected[i].order);
    }
}

QTEST_APPLESS_MAIN(TestRadixSort)
#include "tst_radixsort.moc"
