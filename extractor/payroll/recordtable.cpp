/*
 * Presents parsed records as a six-column table whose rows are formed on demand, one call of
 * fillRow turning one record into cells.
 */
#include "recordtable.h"

#include <output/outputkind.h>

#include <QDateTime>

namespace quorvel {

SheetTable recordSheetTable(const std::vector<ParsedRecord> &records, const QStringList &dumps,
                            qint16 machineType)
{
    const bool withSeconds = machineType == MachineTypeK560;
    SheetTable table;
    table.columns = {{QStringLiteral("dump"), CellKind::Text, false},
                     {QStringLiteral("line"), CellKind::Number, false},
                     {QStringLiteral("machine"), CellKind::Text, false},
                     {QStringLiteral("id"), CellKind::Text, false},
                     {QStringLiteral("datetime"), CellKind::DateTime, withSeconds},
                     {QStringLiteral("date_exists"), CellKind::Text, false}};
    // The last column, here 6 - 1 = 5 (date_exists); a column added after it would take its place.
    table.filterColumn = int(table.columns.size()) - 1;
    table.rowCount = qsizetype(records.size());
    // The row count is fixed above while the records are reached by reference, so the list must
    // not shrink while rows are still being filled.
    table.fillRow = [&records, &dumps](qsizetype row, QVariantList &cells) {
        const MergedRecord &record = records[size_t(row)].record;
        const RecordFields *const fields = &records[size_t(row)].fields;
        cells.clear();
        const bool exists = fields->dateExists();
        // The cells go in the order of table.columns. value() gives an empty name, not a failed
        // access, for a dump place beyond the list.
        cells << dumps.value(record.dump) << record.line
              << QString::fromLatin1(fields->machinePrefix)
              << QString::fromLatin1(fields->identifier);
        // A record without seconds gets 0 for them. The text of a date that does not exist passes
        // through cellText() unchanged, though the column's kind is DateTime.
        if (exists)
            cells << QDateTime(QDate(fields->year, fields->month, fields->day),
                               QTime(fields->hour, fields->minute, fields->second.value_or(0)),
                               Qt::UTC);
        else
            cells << QString::fromLatin1(fields->isoDateTime());
        cells << (exists ? QStringLiteral("yes") : QStringLiteral("no"));
    };
    return table;
}

} // namespace quorvel
