#include "badrecordmodel.h"

#include <records/errdata.h>
#include <records/recordfaulttext.h>

#include <QDir>

#include <algorithm>

void BadRecordModel::append(const QString &dump, qint16 machineType, const QStringList &records,
                            const QList<qint64> &lines)
{
    // An empty run must stop here: beginInsertRows would get a last row before its first.
    if (records.isEmpty())
        return;
    const int first = int(rows.size());
    beginInsertRows(QModelIndex(), first, first + int(records.size()) - 1);
    runs.append({dump, machineType, first});
    rows.reserve(rows.size() + records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        rows.append({records.at(i), lines.value(i)});
    endInsertRows();
}

int BadRecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

QVariant BadRecordModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    if (role == Qt::DisplayRole)
        return rows.at(index.row()).record;
    if (role == Qt::ToolTipRole)
        return toolTip(index.row());
    return {};
}

QString BadRecordModel::toolTip(int row) const
{
    // Finds the first run that starts after the row and steps back one. With runs starting at 0
    // and 3, row 2 belongs to the first and row 3 to the second.
    const auto run = std::upper_bound(runs.cbegin(), runs.cend(), row,
                                      [](int r, const Run &each) { return r < each.firstRow; }) -
                     1;
    const Row &bad = rows.at(row);
    // toLatin1 makes any other character a '?', which no field accepts, as the run did.
    const std::optional<quorvel::RecordFault> fault =
        quorvel::recordFault(bad.record.toLatin1(), run->machineType);
    const QString reason = fault ? quorvel::badRecordText(bad.line, *fault) : QString();
    return QDir::toNativeSeparators(run->dump) + QLatin1Char('\n') + reason;
}
