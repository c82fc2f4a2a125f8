/*
 * Lays a daily sheet out as a table: the columns are fixed at once, while the cells of a row are
 * made only when fillRow is called with its index. Headings and cells are listed separately and
 * must keep the same order, with the machine column in both or in neither.
 */
#include "dailytable.h"

namespace quorvel {

SheetTable dailySheetTable(const DailySheet &sheet, bool withSeconds)
{
    SheetTable table;
    const auto column = [&](const char *heading, CellKind kind) {
        table.columns.push_back({QString::fromLatin1(heading), kind, withSeconds});
    };
    column("date", CellKind::Date);
    column("id", CellKind::Text);
    if (sheet.withMachine)
        column("machine", CellKind::Text);
    column("name", CellKind::Text);
    column("first", CellKind::Time);
    column("last", CellKind::Time);
    column("span", CellKind::Duration);
    column("punches", CellKind::Number);
    column("times", CellKind::Text);
    // The size before the flags column is added is that column's index: 8 without the machine
    // column, 9 with it.
    table.filterColumn = int(table.columns.size());
    column("flags", CellKind::Text);
    for (const QString &heading : sheet.moreHeadings)
        table.columns.push_back({heading, CellKind::Text, false});

    table.rowCount = qsizetype(sheet.rows.size());
    table.fillRow = [&sheet, withSeconds](qsizetype index, QVariantList &cells) {
        const DailyRow &row = sheet.rows[size_t(index)];
        // Only lends its kind and seconds setting to cellText, so that the joined times are
        // formatted as time cells.
        const SheetColumn timeColumn{QString(), CellKind::Time, withSeconds};
        QStringList times;
        for (const int second : row.seconds)
            times << cellText(timeColumn, second);
        cells.clear();
        cells << row.date << QString::fromLatin1(row.identifier);
        if (sheet.withMachine)
            cells << QString::fromLatin1(row.machine);
        cells << row.name << row.first() << row.last() << row.span() << qint64(row.seconds.size())
              << times.join(u' ') << row.flags.join(u' ');
        for (const QString &more : row.more)
            cells << more;
    };
    return table;
}

} // namespace quorvel
