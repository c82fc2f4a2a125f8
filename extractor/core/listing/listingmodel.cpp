#include "listing/listingmodel.h"

namespace quorvel {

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
    m_rows.append(lineNumber, text);
    if (m_openBatches == 0)
        showStoredRows();
}

void ListingModel::appendChunk(ListingChunk &&chunk, qint64 lineBase)
{
    m_rows.appendChunk(std::move(chunk), lineBase);
    if (m_openBatches == 0)
        showStoredRows();
}

void ListingModel::setRows(ListingRows &&rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_shownRows = int(m_rows.size());
    endResetModel();
}

void ListingModel::clear()
{
    setRows(ListingRows());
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

void ListingModel::beginBatch()
{
    ++m_openBatches;
}

void ListingModel::endBatch()
{
    if (--m_openBatches == 0)
        showStoredRows();
}

// Announces the rows stored since the last announcement.
void ListingModel::showStoredRows()
{
    if (m_rows.size() == m_shownRows)
        return;
    beginInsertRows(QModelIndex(), m_shownRows, int(m_rows.size() - 1));
    m_shownRows = int(m_rows.size());
    endInsertRows();
}

} // namespace quorvel
