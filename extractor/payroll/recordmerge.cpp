#include "recordmerge.h"

namespace quorvel {

void RecordMerge::startDump(int dump)
{
    m_dump = dump;
}

void RecordMerge::add(QByteArrayView record, qint64 line)
{
    ++m_added;
    const std::string_view text(record.data(), size_t(record.size()));
    auto found = m_counts.find(text);
    if (found == m_counts.end())
        found = m_counts.emplace(std::string(text), Count()).first;
    Count &count = found->second;
    if (count.lastDump != m_dump) {
        count.lastDump = m_dump;
        count.inDump = 0;
    }
    if (++count.inDump <= count.kept)
        return;
    count.kept = count.inDump;
    m_records.push_back({record.toByteArray(), m_dump, line});
}

} // namespace quorvel
