#include "sheetcsv.h"

#include <inorderpool.h>
#include <recordcsv.h>

#include <QThread>

#include <algorithm>

namespace quorvel {

namespace {

// Rows are formed in blocks on every processor and joined in order: a month's daily sheet has
// 60 000 rows, whose texts took 0.2 s on one thread.
constexpr qsizetype RowsPerBlock = 2048;
constexpr int BlocksAheadPerThread = 2;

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

    const qsizetype blocks = (table.rowCount + RowsPerBlock - 1) / RowsPerBlock;
    // At least one, and no more than there are blocks (an empty sheet has none).
    const int threads =
        int(std::max<qsizetype>(1, std::min<qsizetype>(QThread::idealThreadCount(), blocks)));
    produceInOrder<QByteArray>(
        blocks, threads, qint64(threads) * BlocksAheadPerThread,
        [&](qint64 block) {
            const qsizetype first = block * RowsPerBlock;
            return rowsCsv(table, first, std::min(table.rowCount, first + RowsPerBlock));
        },
        [&](qint64, QByteArray &rows) {
            out += rows;
            return true;
        });
    return out;
}

} // namespace quorvel
