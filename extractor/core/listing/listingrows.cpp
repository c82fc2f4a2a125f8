#include "listing/listingrows.h"

#include "output/outputkind.h"

#include <algorithm>

namespace quorvel {

namespace {

const QString NumberSeparator = QStringLiteral("  ");

} // namespace

void ListingRows::append(qint64 lineNumber, QByteArrayView text)
{
    if (m_parts.empty() || m_parts.back().adopted)
        m_parts.push_back({ListingChunk(), 0, size(), false});
    m_parts.back().chunk.append(lineNumber, text);
}

void ListingRows::appendChunk(ListingChunk &&chunk, qint64 lineBase)
{
    if (chunk.isEmpty())
        return;
    const qsizetype firstRow = size();
    m_parts.push_back({std::move(chunk), lineBase, firstRow, true});
}

qsizetype ListingRows::size() const
{
    return m_parts.empty() ? 0 : m_parts.back().firstRow + m_parts.back().chunk.size();
}

QString ListingRows::lineAt(qsizetype row) const
{
    return listingNumber(lineNumberAt(row)) + NumberSeparator + QString::fromLatin1(textAt(row));
}

qint64 ListingRows::lineNumberAt(qsizetype row) const
{
    const Part &part = partOf(row);
    return part.lineBase + part.chunk.lineNumberAt(row - part.firstRow);
}

QByteArray ListingRows::textAt(qsizetype row) const
{
    const Part &part = partOf(row);
    return part.chunk.textAt(row - part.firstRow);
}

void ListingRows::textInto(qsizetype row, QByteArray &text) const
{
    const Part &part = partOf(row);
    part.chunk.textInto(row - part.firstRow, text);
}

bool ListingRows::beginsWith(const ListingRows &earlier) const
{
    if (earlier.size() > size())
        return false;
    auto part = m_parts.begin();
    auto earlierPart = earlier.m_parts.begin();
    // Each span of rows that lies within one part of either listing is compared at once.
    for (qsizetype row = 0; row < earlier.size();) {
        while (row >= part->firstRow + part->chunk.size())
            ++part;
        while (row >= earlierPart->firstRow + earlierPart->chunk.size())
            ++earlierPart;
        const qsizetype end = std::min(part->firstRow + part->chunk.size(),
                                       earlierPart->firstRow + earlierPart->chunk.size());
        if (!part->chunk.sameTexts(row - part->firstRow, earlierPart->chunk,
                                   row - earlierPart->firstRow, end - row))
            return false;
        row = end;
    }
    return true;
}

const ListingRows::Part &ListingRows::partOf(qsizetype row) const
{
    const auto after = std::upper_bound(m_parts.begin(), m_parts.end(), row,
                                        [](qsizetype r, const Part &p) { return r < p.firstRow; });
    return *(after - 1);
}

} // namespace quorvel
