#include "recordmerge.h"

#include <algorithm>
#include <array>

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
        bool packs = true;
        const qsizetype lowStart = std::max<qsizetype>(0, text.size() - DigitsPerWord);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qint8 nibble = Nibbles[quint8(text[i])];
            packs = packs && nibble >= 0;
            quint64 &word = i < lowStart ? high : low;
            word = word << NibbleBits | (quint8(nibble) & 0x0F);
        }
        if (packs) {
            m_keyed.push_back({{high, low}, row});
            return;
        }
    }
    m_texts.push_back({std::string(text.data(), size_t(text.size())), row});
}

void DumpRecordKeys::sort()
{
    std::sort(m_keyed.begin(), m_keyed.end(), [](const KeyedRow &a, const KeyedRow &b) {
        return a.key < b.key || (a.key == b.key && a.row < b.row);
    });
}

std::vector<qsizetype> RecordMerge::addDump(DumpRecordKeys keys)
{
    std::vector<qsizetype> taken;
    m_added += keys.size();

    // The keyed texts: the set so far and the dump's runs of equal keys, merged in key order.
    // Both sets grow with every dump: room is made with some to spare, so that later dumps
    // seldom need new memory.
    std::vector<KeyCount> &merged = m_merging;
    merged.clear();
    const size_t needed = m_keyed.size() + keys.m_keyed.size();
    if (merged.capacity() < needed)
        merged.reserve(needed + needed / 2);
    auto kept = m_keyed.begin();
    const auto &rows = keys.m_keyed;
    for (size_t at = 0; at < rows.size();) {
        const DumpRecordKeys::Key key = rows[at].key;
        size_t end = at + 1;
        while (end < rows.size() && rows[end].key == key)
            ++end;
        while (kept != m_keyed.end() && kept->key < key)
            merged.push_back(*kept++);
        qint64 already = 0;
        if (kept != m_keyed.end() && kept->key == key)
            already = (kept++)->kept;
        const qint64 copies = qint64(end - at);
        for (qint64 copy = already; copy < copies; ++copy)
            taken.push_back(rows[at + size_t(copy)].row);
        merged.push_back({key, std::max(already, copies)});
        at = end;
    }
    merged.insert(merged.end(), kept, m_keyed.end());
    std::swap(m_keyed, m_merging);

    // The odd texts, counted as they come.
    std::unordered_map<std::string_view, qsizetype> inDump;
    for (const DumpRecordKeys::TextRow &text : keys.m_texts) {
        const qsizetype copy = ++inDump[text.text];
        auto found = m_texts.find(std::string_view(text.text));
        if (found == m_texts.end())
            found = m_texts.emplace(text.text, 0).first;
        if (copy > found->second) {
            found->second = copy;
            taken.push_back(text.row);
        }
    }
    std::sort(taken.begin(), taken.end());
    m_taken += qint64(taken.size());
    return taken;
}

std::vector<MergedRecord> mergeRecordLists(const QList<QByteArrayList> &dumps,
                                           qint64 *repeatsLeftOut)
{
    RecordMerge merge;
    std::vector<MergedRecord> records;
    for (int dump = 0; dump < dumps.size(); ++dump) {
        DumpRecordKeys keys;
        for (const QByteArray &text : dumps[dump])
            keys.add(text);
        keys.sort();
        for (const qsizetype row : merge.addDump(std::move(keys)))
            records.push_back({dumps[dump][row], dump, row + 1});
    }
    if (repeatsLeftOut)
        *repeatsLeftOut = merge.repeatsLeftOut();
    return records;
}

} // namespace quorvel
