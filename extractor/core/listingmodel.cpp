#include "listingmodel.h"

#include "outputkind.h"

#include <algorithm>

namespace quorvel {

namespace {

constexpr int LowBits = 32;
constexpr qint64 LowMask = 0xFFFFFFFF;
const QString NumberSeparator = QStringLiteral("  ");

} // namespace

void ListingModel::MonotonicColumn::push(qint64 value)
{
    Q_ASSERT(value >= m_last);
    m_last = value;
    const qint64 high = value >> LowBits;
    while (qint64(m_highSteps.size()) < high)
        m_highSteps.push_back(size());
    m_low.push_back(quint32(value & LowMask));
}

qint64 ListingModel::MonotonicColumn::at(qsizetype row) const
{
    const auto high =
        std::upper_bound(m_highSteps.begin(), m_highSteps.end(), row) - m_highSteps.begin();
    return (qint64(high) << LowBits) | m_low[size_t(row)];
}

void ListingModel::MonotonicColumn::release()
{
    std::vector<quint32>().swap(m_low);
    std::vector<qsizetype>().swap(m_highSteps);
    m_last = 0;
}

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
    m_offsets.push(m_text.size());
    m_lines.push(lineNumber);
    m_text.append(text.data(), text.size());
    if (shownAtOnce) {
        ++m_shownRows;
        endInsertRows();
    }
}

void ListingModel::clear()
{
    beginResetModel();
    m_text = QByteArray();
    m_lines.release();
    m_offsets.release();
    m_shownRows = 0;
    endResetModel();
}

void ListingModel::reserve(qsizetype textBytes, qsizetype rows)
{
    if (textBytes > m_text.capacity())
        m_text.reserve(textBytes);
    m_lines.reserve(rows);
    m_offsets.reserve(rows);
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
    return m_lines.at(row);
}

QByteArrayView ListingModel::textAt(int row) const
{
    const qint64 begin = m_offsets.at(row);
    const qint64 end = row + 1 < storedRows() ? m_offsets.at(row + 1) : m_text.size();
    return QByteArrayView(m_text.constData() + begin, end - begin);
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
