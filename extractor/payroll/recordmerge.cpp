#include "recordmerge.h"

#include "radixsort.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace quorvel {

namespace {

constexpr qsizetype MaxPackedDigits = 27; // 4 bits of length and 27 of 4 bits fit 128
constexpr int NibbleBits = 4;
constexpr qsizetype DigitsPerWord = 16;

constexpr std::array<qint8, 256> nibbleTable()
{
    std::array<qint8, 256> table{};
    table.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        table[size_t(c)] = qint8(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        table[size_t(c)] = qint8(c - 'A' + 10);
    return table;
}

constexpr std::array<qint8, 256> Nibbles = nibbleTable();

} // namespace

void DumpRecordKeys::add(QByteArrayView text)
{
    const qsizetype row = m_rows++;
    if (text.size() <= MaxPackedDigits) {
        // The length and the first digits go to the high word, the last 16 to the low one.
        quint64 high = quint64(text.size());
        quint64 low = 0;
        qint8 anyNibbles = 0; // negative once a character is no digit
        const qsizetype lowStart = std::max<qsizetype>(0, text.size() - DigitsPerWord);
        const auto pack = [&](quint64 &word, qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i) {
                const qint8 nibble = Nibbles[quint8(text[i])];
                anyNibbles |= nibble;
                word = word << NibbleBits | (quint8(nibble) & 0x0F);
            }
        };
        pack(high, 0, lowStart);
        pack(low, lowStart, text.size());
        if (anyNibbles >= 0) {
            m_keyed.push_back({{high, low}, row});
            return;
        }
    }
    m_texts.push_back({std::string(text.data(), size_t(text.size())), row});
}

void DumpRecordKeys::sort()
{
    // Rows were added in order, so that a sort that keeps equal keys in order sorts by row too.
    std::vector<KeyedRow> spare;
    radixSortByKey(m_keyed, spare, [](const KeyedRow &row) {
        return WideKey{row.key.high, row.key.low};
    });
}

namespace {

// The rows a dump's merge takes, ascending. They are distinct rows of the dump: where they are
// many, they are marked in a table of the dump's rows and read back in order.
void sortTakenRows(std::vector<qsizetype> &rows, qsizetype first, qsizetype end)
{
    constexpr qsizetype MarkingShare = 16; // rows among the dump's for which marking pays
    if (qsizetype(rows.size()) * MarkingShare < end - first) {
        std::sort(rows.begin(), rows.end());
        return;
    }
    std::vector<bool> taken(size_t(end - first));
    for (const qsizetype row : rows)
        taken[size_t(row - first)] = true;
    rows.clear();
    for (qsizetype row = first; row < end; ++row) {
        if (taken[size_t(row - first)])
            rows.push_back(row);
    }
}

} // namespace

std::vector<qsizetype> RecordMerge::addDump(DumpRecordKeys keys)
{
    Q_ASSERT(keys.repeatedRows() == 0 || keys.repeatedRows() == m_lastDumpRows);
    std::vector<qsizetype> taken;
    m_added += keys.size();
    if (keys.repeatedRows() > 0)
        mergeGrowth(keys, taken);
    else
        mergeWhole(keys, taken);
    takeTexts(keys, taken);
    sortTakenRows(taken, keys.repeatedRows(), keys.size());
    m_taken += qint64(taken.size());
    m_lastDumpRows = keys.size();
    return taken;
}

// The keyed texts: the set so far and the dump's runs of equal keys, merged in key order.
void RecordMerge::mergeWhole(const DumpRecordKeys &keys, std::vector<qsizetype> &taken)
{
    if (!m_recent.empty())
        mergeIntoKeyed(m_recent);
    // Both sets grow with every dump: room is made with some to spare, so that later dumps
    // seldom need new memory.
    std::vector<KeyCount> &merged = m_merging;
    merged.clear();
    const size_t needed = m_keyed.size() + keys.m_keyed.size();
    if (merged.capacity() < needed)
        merged.reserve(needed + needed / 2);
    // Texts the dump lacks: none of their copies were in it.
    const auto notInDump = [&merged](const KeyCount &kept) {
        merged.push_back({kept.key, {kept.copies.kept, 0}});
    };
    auto kept = m_keyed.begin();
    const auto &rows = keys.m_keyed;
    for (size_t at = 0; at < rows.size();) {
        const DumpRecordKeys::Key key = rows[at].key;
        size_t end = at + 1;
        while (end < rows.size() && rows[end].key == key)
            ++end;
        while (kept != m_keyed.end() && kept->key < key)
            notInDump(*kept++);
        qint32 already = 0;
        if (kept != m_keyed.end() && kept->key == key)
            already = (kept++)->copies.kept;
        const auto copies = qint32(end - at);
        for (qint32 copy = already; copy < copies; ++copy)
            taken.push_back(rows[at + size_t(copy)].row);
        merged.push_back({key, {std::max(already, copies), copies}});
        at = end;
    }
    std::for_each(kept, m_keyed.end(), notInDump);
    std::swap(m_keyed, m_merging);
}

// The keyed texts of a dump that repeats the last one's rows first: each text of its further
// rows looked up in the set, those new to it added afterwards. Texts only in the repeated rows
// keep their copies.
void RecordMerge::mergeGrowth(const DumpRecordKeys &keys, std::vector<qsizetype> &taken)
{
    // Keys come in order, so each search starts where the one before ended and strides on in
    // growing steps before it halves: the next key is seldom far.
    struct Cursor
    {
        std::vector<KeyCount> &keys;
        std::vector<KeyCount>::iterator at;
        KeyCount *find(const DumpRecordKeys::Key &key)
        {
            const auto before = [](const KeyCount &k, const DumpRecordKeys::Key &key) {
                return k.key < key;
            };
            auto end = at;
            for (std::ptrdiff_t step = 1; end != keys.end() && before(*end, key); step *= 2) {
                at = end + 1;
                end = keys.end() - end > step ? end + step : keys.end();
            }
            at = std::lower_bound(at, end, key, before);
            return at != keys.end() && at->key == key ? &*at : nullptr;
        }
    };
    Cursor inKeyed{m_keyed, m_keyed.begin()};
    Cursor inRecent{m_recent, m_recent.begin()};
    std::vector<KeyCount> fresh;
    const auto &rows = keys.m_keyed;
    for (size_t at = 0; at < rows.size();) {
        const DumpRecordKeys::Key key = rows[at].key;
        size_t end = at + 1;
        while (end < rows.size() && rows[end].key == key)
            ++end;
        const auto further = qint32(end - at);
        KeyCount *known = inKeyed.find(key);
        if (!known)
            known = inRecent.find(key);
        if (known) {
            // The dump's copies are the last dump's, then the further ones; those beyond what
            // the set holds are taken.
            Copies &copies = known->copies;
            for (qint32 copy = std::max(0, copies.kept - copies.last); copy < further; ++copy)
                taken.push_back(rows[at + size_t(copy)].row);
            copies.last += further;
            copies.kept = std::max(copies.kept, copies.last);
        } else {
            for (size_t row = at; row < end; ++row)
                taken.push_back(rows[row].row);
            fresh.push_back({key, {further, further}});
        }
        at = end;
    }
    if (fresh.empty())
        return;
    std::vector<KeyCount> recent;
    recent.reserve(m_recent.size() + fresh.size());
    std::merge(m_recent.begin(), m_recent.end(), fresh.begin(), fresh.end(),
               std::back_inserter(recent),
               [](const KeyCount &a, const KeyCount &b) { return a.key < b.key; });
    m_recent = std::move(recent);
    // Merged in once they are an eighth of the rest, so that each key is copied a few times.
    constexpr size_t RecentShare = 8;
    if (m_recent.size() * RecentShare > m_keyed.size())
        mergeIntoKeyed(m_recent);
}

void RecordMerge::mergeIntoKeyed(std::vector<KeyCount> &more)
{
    std::vector<KeyCount> &merged = m_merging;
    merged.clear();
    const size_t needed = m_keyed.size() + more.size();
    if (merged.capacity() < needed)
        merged.reserve(needed + needed / 2);
    std::merge(m_keyed.begin(), m_keyed.end(), more.begin(), more.end(), std::back_inserter(merged),
               [](const KeyCount &a, const KeyCount &b) { return a.key < b.key; });
    std::swap(m_keyed, m_merging);
    more.clear();
}

// The odd texts, counted as they come. A dump that repeats the last one's rows first starts
// each text's count at the last dump's copies.
void RecordMerge::takeTexts(const DumpRecordKeys &keys, std::vector<qsizetype> &taken)
{
    const bool grown = keys.repeatedRows() > 0;
    if (!grown) {
        for (auto &[text, copies] : m_texts)
            copies.last = 0;
    }
    std::unordered_map<std::string_view, qint32> inDump; // copies among the added rows
    for (const DumpRecordKeys::TextRow &text : keys.m_texts) {
        const qint32 further = ++inDump[text.text];
        auto found = m_texts.find(std::string_view(text.text));
        if (found == m_texts.end())
            found = m_texts.emplace(text.text, Copies()).first;
        Copies &copies = found->second;
        const qint32 copy = (grown ? copies.last : 0) + further;
        if (copy > copies.kept) {
            copies.kept = copy;
            taken.push_back(text.row);
        }
    }
    for (const auto &[text, further] : inDump) {
        Copies &copies = m_texts.find(text)->second;
        copies.last = (grown ? copies.last : 0) + further;
    }
}

std::vector<MergedRecord> mergeRecordLists(const QList<QByteArrayList> &dumps,
                                           qint64 *repeatsLeftOut, GrownDumps grown)
{
    RecordMerge merge;
    std::vector<MergedRecord> records;
    for (int dump = 0; dump < dumps.size(); ++dump) {
        const QByteArrayList &texts = dumps[dump];
        const bool repeats =
            grown == GrownDumps::KeyedFromGrowth && dump > 0 && !dumps[dump - 1].isEmpty() &&
            texts.sliced(0, std::min(texts.size(), dumps[dump - 1].size())) == dumps[dump - 1];
        const qsizetype repeated = repeats ? dumps[dump - 1].size() : 0;
        DumpRecordKeys keys(repeated);
        for (qsizetype row = repeated; row < texts.size(); ++row)
            keys.add(texts[row]);
        keys.sort();
        for (const qsizetype row : merge.addDump(std::move(keys)))
            records.push_back({dumps[dump][row], dump, row + 1});
    }
    if (repeatsLeftOut)
        *repeatsLeftOut = merge.repeatsLeftOut();
    return records;
}

} // namespace quorvel
