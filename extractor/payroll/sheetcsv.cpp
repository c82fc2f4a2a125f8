#include "sheetcsv.h"

#include <recordcsv.h>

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

} // namespace

QByteArray sheetCsv(const SheetTable &table)
{
    QByteArray out(Utf8ByteOrderMark);
    QStringList fields;
    for (const SheetColumn &column : table.columns)
        fields << column.heading;
    appendRow(out, fields);
    QVariantList cells;
    for (qsizetype row = 0; row < table.rowCount; ++row) {
        table.fillRow(row, cells);
        fields.clear();
        for (qsizetype i = 0; i < cells.size(); ++i)
            fields << cellText(table.columns[size_t(i)], cells[i]);
        appendRow(out, fields);
    }
    return out;
}

} // namespace quorvel
