#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel {

// A record of a merged set, with the dump (its place on the command line) and the line where
// that copy of it was first seen.
struct MergedRecord
{
    QByteArray text;
    int dump = 0;
    qint64 line = 0;
    bool operator==(const MergedRecord &) const = default;
};

// The record texts of one dump, keyed for the merge. Made apart from the merge, so that the
// dumps of a run can be keyed side by side; each text's row is its place among those added.
class DumpRecordKeys
{
public:
    void add(QByteArrayView text);
    // Done once every text has been added.
    void sort();
    qsizetype size() const { return m_rows; }

private:
    friend class RecordMerge;
    // A text of up to 27 upper-case hexadecimal digits, as records are, packed with its length
    // into two words; any other text is kept as it is.
    struct Key
    {
        quint64 high;
        quint64 low;
        auto operator<=>(const Key &) const = default;
    };
    struct KeyedRow
    {
        Key key;
        qint64 row;
    };
    struct TextRow
    {
        std::string text;
        qsizetype row;
    };

    std::vector<KeyedRow> m_keyed; // sorted by key, then row
    std::vector<TextRow> m_texts;  // in row order
    qsizetype m_rows = 0;
};

// The records of several dumps as one set. A terminal keeps its old records, so a later dump
// repeats an earlier one's; a record text met k1 times in one dump, k2 in another, ... is kept
// max(k1, k2, ...) times: a double punch within one dump stays double, the same punch in a later
// dump is not taken again. The copies kept are a dump's first ones beyond those already taken.
class RecordMerge
{
public:
    // The next dump's records; returns the rows of those the merged set takes, ascending.
    std::vector<qsizetype> addDump(DumpRecordKeys keys);

    // Records added but not taken, because an earlier dump had as many copies of them.
    qint64 repeatsLeftOut() const { return m_added - m_taken; }

private:
    struct KeyCount
    {
        DumpRecordKeys::Key key;
        qint64 kept;
    };
    struct TextHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const
        {
            return std::hash<std::string_view>()(text);
        }
    };

    // Most texts: sorted by key, so that a dump's sorted keys are merged in one pass.
    std::vector<KeyCount> m_keyed;
    std::vector<KeyCount> m_merging; // room for the next merge, kept to spare its allocation
    std::unordered_map<std::string, qsizetype, TextHash, std::equal_to<>> m_texts;
    qint64 m_added = 0;
    qint64 m_taken = 0;
};

// The merge of dumps given as lists of record texts, each record with its row (from 1) as its
// line: for tests and small inputs.
[[nodiscard]] std::vector<MergedRecord> mergeRecordLists(const QList<QByteArrayList> &dumps,
                                                         qint64 *repeatsLeftOut = nullptr);

} // namespace quorvel
