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
// dumps of a run can be keyed side by side; each text's row is its place in the dump.
class DumpRecordKeys
{
public:
    // With repeatedRows > 0, the dump's first rows are those of the dump merged last, text for
    // text and in the same order (a terminal's memory that has only grown since), and only the
    // texts after them are added, the first of them as row repeatedRows.
    DumpRecordKeys() = default;
    explicit DumpRecordKeys(qsizetype repeatedRows)
        : m_repeatedRows(repeatedRows)
        , m_rows(repeatedRows)
    {}

    void add(QByteArrayView text);
    // Done once every text has been added.
    void sort();
    // The dump's rows, the repeated ones included.
    qsizetype size() const { return m_rows; }
    qsizetype repeatedRows() const { return m_repeatedRows; }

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
    qsizetype m_repeatedRows = 0;
    qsizetype m_rows = 0;
};

// The records of several dumps as one set. A terminal keeps its old records, so a later dump
// repeats an earlier one's; a record text met k1 times in one dump, k2 in another, ... is kept
// max(k1, k2, ...) times: a double punch within one dump stays double, the same punch in a later
// dump is not taken again. The copies kept are a dump's first ones beyond those already taken.
//
// A dump that begins with the rows of the dump merged last (DumpRecordKeys' repeated rows) is
// merged from its further rows alone: its copies of a text are those of the last dump plus the
// further ones, and the copies the set takes from it are always among the further ones, since
// the set has at least as many as the last dump had.
class RecordMerge
{
public:
    // The next dump's records; returns the rows of those the merged set takes, ascending. Keys
    // with repeated rows must follow the dump of exactly that many rows that they repeat.
    std::vector<qsizetype> addDump(DumpRecordKeys keys);

    // Records added but not taken, because an earlier dump had as many copies of them.
    qint64 repeatsLeftOut() const { return m_added - m_taken; }

private:
    // Copies of a text: how many the set holds, and how many the dump merged last had. Rows are
    // counted in int, so copies of one text in one dump are too.
    struct Copies
    {
        qint32 kept = 0;
        qint32 last = 0;
    };
    struct KeyCount
    {
        DumpRecordKeys::Key key;
        Copies copies;
    };
    struct TextHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const
        {
            return std::hash<std::string_view>()(text);
        }
    };

    void mergeWhole(const DumpRecordKeys &keys, std::vector<qsizetype> &taken);
    void mergeGrowth(const DumpRecordKeys &keys, std::vector<qsizetype> &taken);
    void takeTexts(const DumpRecordKeys &keys, std::vector<qsizetype> &taken);
    // m_keyed with `more` merged in, both sorted by key and with no key in common.
    void mergeIntoKeyed(std::vector<KeyCount> &more);

    // Most texts: sorted by key, so that a dump's sorted keys are merged in one pass.
    std::vector<KeyCount> m_keyed;
    std::vector<KeyCount> m_merging; // room for the next merge, kept to spare its allocation
    // Keys that grown dumps brought, sorted, none of them in m_keyed: a grown dump adds few, and
    // they are merged into m_keyed only once they are many, instead of m_keyed being rewritten
    // for every dump.
    std::vector<KeyCount> m_recent;
    std::unordered_map<std::string, Copies, TextHash, std::equal_to<>> m_texts;
    qint64 m_added = 0;
    qint64 m_taken = 0;
    qsizetype m_lastDumpRows = 0;
};

// How mergeRecordLists() keys a dump that begins with all the records of the one before it:
// whole, or only the records it adds.
enum class GrownDumps { KeyedWhole, KeyedFromGrowth };

// The merge of dumps given as lists of record texts, each record with its row (from 1) as its
// line: for tests and small inputs.
[[nodiscard]] std::vector<MergedRecord>
mergeRecordLists(const QList<QByteArrayList> &dumps, qint64 *repeatsLeftOut = nullptr,
                 GrownDumps grown = GrownDumps::KeyedFromGrowth);

} // namespace quorvel
