/*
 * Builds a table's CSV in memory: the byte-order mark and headings first, then blocks of rows that
 * rowsCsv() forms side by side and sheetCsv() appends in row order. Blocks share the one table, so
 * its fillRow must bear calls from several threads at once.
 */
#include "sheetcsv.h"

#include "rowblocks.h"

#include <records/recordcsv.h>

namespace quorvel {

namespace {

void appendRow(QByteArray &out, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        out += csvField(fields[i].toUtf8());
    }
    out += "\r\n";
}

QByteArray rowsCsv(const SheetTable &table, qsizetype first, qsizetype end)
{
    QByteArray out;
    QStringList fields;
    // Local to the block, so that threads share no buffers, and reused from row to row.
    QVariantList cells;
    for (qsizetype row = first; row < end; ++row) {
        table.fillRow(row, cells);
        fields.clear();
        for (qsizetype i = 0; i < cells.size(); ++i)
            fields << cellText(table.columns[size_t(i)], cells[i]);
        appendRow(out, fields);
    }
    return out;
}

} // namespace

QByteArray sheetCsv(const SheetTable &table)
{
    QByteArray out(Utf8ByteOrderMark);
    QStringList headings;
    for (const SheetColumn &column : table.columns)
        headings << column.heading;
    appendRow(out, headings);

    formInRowBlocks<QByteArray>(
        table.rowCount, [&](qsizetype first, qsizetype end) { return rowsCsv(table, first, end); },
        [&](const QByteArray &rows) {
            // Runs on the calling thread only, so appending needs no lock.
            out += rows;
            return true;
        });
    return out;
}

} // namespace quorvel
