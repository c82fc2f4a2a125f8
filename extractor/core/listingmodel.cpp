#include "listingmodel.h"

#include "outputkind.h"

#include <algorithm>

namespace quorvel {

namespace {

const QString NumberSeparator = QStringLiteral("  ");

} // namespace

ListingModel::Batch::Batch(ListingModel &model)
    : m_model(model)
{
    m_model.beginBatch();
}

ListingModel::Batch::~Batch()
{
    m_model.endBatch();
}

ListingModel::ListingModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void ListingModel::append(qint64 lineNumber, QByteArrayView text)
{
    const bool shownAtOnce = m_openBatches == 0;
    if (shownAtOnce)
        beginInsertRows(QModelIndex(), m_shownRows, m_shownRows);
    if (m_parts.empty() || m_parts.back().adopted)
        m_parts.push_back({ListingChunk(), 0, storedRows(), false});
    m_parts.back().chunk.append(lineNumber, text);
    if (shownAtOnce) {
        ++m_shownRows;
        endInsertRows();
    }
}

void ListingModel::appendChunk(ListingChunk &&chunk, qint64 lineBase)
{
    if (chunk.isEmpty())
        return;
    const qsizetype rows = chunk.size();
    const bool shownAtOnce = m_openBatches == 0;
    if (shownAtOnce)
        beginInsertRows(QModelIndex(), m_shownRows, int(m_shownRows + rows - 1));
    m_parts.push_back({std::move(chunk), lineBase, storedRows(), true});
    if (shownAtOnce) {
        m_shownRows += int(rows);
        endInsertRows();
    }
}

void ListingModel::clear()
{
    beginResetModel();
    std::vector<Part>().swap(m_parts);
    m_shownRows = 0;
    endResetModel();
}

void ListingModel::reserveBytes(qsizetype textBytes)
{
    if (m_parts.empty() || m_parts.back().adopted)
        m_parts.push_back({ListingChunk(), 0, storedRows(), false});
    m_parts.back().chunk.reserveText(textBytes);
}

int ListingModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shownRows;
}

QVariant ListingModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_shownRows)
        return {};
    return lineAt(index.row());
}

QString ListingModel::lineAt(int row) const
{
    return listingNumber(lineNumberAt(row)) + NumberSeparator + QString::fromLatin1(textAt(row));
}

qint64 ListingModel::lineNumberAt(int row) const
{
    const Part &part = partOf(row);
    return part.lineBase + part.chunk.lineNumberAt(row - part.firstRow);
}

QByteArrayView ListingModel::textAt(int row) const
{
    const Part &part = partOf(row);
    return part.chunk.textAt(row - part.firstRow);
}

const ListingModel::Part &ListingModel::partOf(int row) const
{
    const auto after = std::upper_bound(m_parts.begin(), m_parts.end(), qsizetype(row),
                                        [](qsizetype r, const Part &p) { return r < p.firstRow; });
    return *(after - 1);
}

qsizetype ListingModel::storedRows() const
{
    return m_parts.empty() ? 0 : m_parts.back().firstRow + m_parts.back().chunk.size();
}

void ListingModel::beginBatch()
{
    ++m_openBatches;
}

void ListingModel::endBatch()
{
    if (--m_openBatches > 0 || storedRows() == m_shownRows)
        return;
    beginInsertRows(QModelIndex(), m_shownRows, int(storedRows() - 1));
    m_shownRows = int(storedRows());
    endInsertRows();
}

} // namespace quorvel
