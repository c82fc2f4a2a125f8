#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <vector>

namespace quorvel {

// How a column's cells are written: in a workbook as real dates, times and numbers, in CSV as
// text (Date 2026-03-31, Time 08:05 or 08:05:30, Duration 9:05, DateTime 2026-03-31T08:05).
enum class CellKind { Text, Number, Date, Time, Duration, DateTime };

struct SheetColumn
{
    QString heading;
    CellKind kind = CellKind::Text;
    bool withSeconds = false; // Time and DateTime
};

// A table to be written to a CSV file or a workbook, its rows formed one at a time so that a
// large one is never held twice. A workbook's rows are formed on several threads at once, each
// row on one: fillRow must only read what it shares. A cell is a QVariant: QString for text, qint64
// for a number, QDate for a date, int seconds for a time of day or a duration, QDateTime for a date
// and time; a QString in a column of another kind is written as text, a null QVariant as an empty
// cell.
struct SheetTable
{
    std::vector<SheetColumn> columns;
    qsizetype rowCount = 0;
    std::function<void(qsizetype row, QVariantList &cells)> fillRow;
    // The column whose values a user filters by; -1 for none.
    int filterColumn = -1;
};

// A time of day as HH:MM or HH:MM:SS, appended to `text`.
void appendTimeText(QString &text, int seconds, bool withSeconds);

// A cell's text as CSV holds it (see CellKind).
[[nodiscard]] QString cellText(const SheetColumn &column, const QVariant &cell);

} // namespace quorvel
