#pragma once

#include <QByteArray>
#include <QByteArrayView>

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

// The records of several dumps as one set. A terminal keeps its old records, so a later dump
// repeats an earlier one's; a record text met k1 times in one dump, k2 in another, ... is kept
// max(k1, k2, ...) times: a double punch within one dump stays double, the same punch in a later
// dump is not taken again. Dumps are added one after the other, each record in its order.
class RecordMerge
{
public:
    // Every record added from now on belongs to this dump, until the next call.
    void startDump(int dump);
    void add(QByteArrayView record, qint64 line);

    const std::vector<MergedRecord> &records() const { return m_records; }
    // Records added but not kept, because an earlier dump had as many copies of them.
    qint64 repeatsLeftOut() const { return m_added - qint64(m_records.size()); }

private:
    struct Count
    {
        int kept = 0;      // copies in the merged set: the most that one dump held so far
        int inDump = 0;    // copies met in the dump being added
        int lastDump = -1; // the dump inDump counts
    };
    struct TextHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const
        {
            return std::hash<std::string_view>()(text);
        }
    };

    std::unordered_map<std::string, Count, TextHash, std::equal_to<>> m_counts;
    std::vector<MergedRecord> m_records;
    int m_dump = 0;
    qint64 m_added = 0;
};

} // namespace quorvel
