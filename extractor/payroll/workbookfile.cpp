#include "workbookfile.h"

#include "rowblocks.h"
#include "sheetxml.h"
#include "workbookparts.h"
#include "zipwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <outputtarget.h>

#include <algorithm>
#include <variant>

namespace quorvel {

namespace {

struct SheetBlock
{
    DeflatedPiece piece;
    std::vector<double> widths;
    std::optional<QString> error;
};

// The sheet's XML compressed, or why the sheet cannot hold the table. Rows are formed into XML
// and compressed in blocks on every processor, while the calling thread collects them in order.
// This is why the workbook is formed here and not through a spreadsheet library: the one Debian
// offers writes and compresses the sheet on one thread, which took 0.7 to 0.95 s of a month's
// 1.23 s run (bench/README.md).
std::variant<std::vector<DeflatedPiece>, QString> compressedSheet(const SheetXml &sheet,
                                                                  const SheetTable &table)
{
    // The head comes first but is formed last, once every column's widest text is known.
    std::vector<DeflatedPiece> pieces(1);
    std::vector<double> widths = sheet.headingWidths();
    std::optional<QString> error;
    formInRowBlocks<SheetBlock>(
        table.rowCount,
        [&](qsizetype first, qsizetype end) {
            SheetRowsXml rows = sheet.rows(first, end);
            SheetBlock compressed{{}, std::move(rows.widths), std::move(rows.error)};
            if (!compressed.error)
                compressed.piece = deflatePiece(rows.xml, false);
            return compressed;
        },
        [&](SheetBlock &block) {
            if (block.error) {
                error = std::move(block.error);
                return false;
            }
            for (size_t column = 0; column < widths.size(); ++column)
                widths[column] = std::max(widths[column], block.widths[column]);
            pieces.push_back(std::move(block.piece));
            return true;
        });
    if (error)
        return *error;
    pieces.front() = deflatePiece(sheet.head(widths), false);
    pieces.push_back(deflatePiece(sheet.tail(), true));
    return pieces;
}

// The whole workbook compressed, every part in its place; or why it cannot be.
std::variant<std::vector<ZipEntry>, QString> composedWorkbook(const QString &sheetName,
                                                              const SheetTable &table)
{
    if (!isSheetName(sheetName))
        return QStringLiteral("\"%1\" cannot name a sheet").arg(sheetName);
    const SheetXml sheet(table);
    auto compressed = compressedSheet(sheet, table);
    if (auto *error = std::get_if<QString>(&compressed))
        return *error;
    const auto whole = [](QByteArrayView text) {
        return std::vector<DeflatedPiece>{deflatePiece(text, true)};
    };
    std::vector<ZipEntry> entries;
    entries.push_back({"[Content_Types].xml", whole(contentTypesXml())});
    entries.push_back({"_rels/.rels", whole(packageRelationsXml())});
    entries.push_back({"xl/workbook.xml", whole(workbookXml(sheetName, sheet.filterRange()))});
    entries.push_back({"xl/_rels/workbook.xml.rels", whole(workbookRelationsXml())});
    entries.push_back({"xl/styles.xml", whole(stylesXml(sheet.numberFormats()))});
    entries.push_back(
        {WorkbookSheetPart, std::move(std::get<std::vector<DeflatedPiece>>(compressed))});
    return entries;
}

// Why `table` cannot be a sheet, nullopt when it can.
std::optional<QString> tooManyRows(const SheetTable &table)
{
    if (table.rowCount + 1 <= WorkbookMaxRows)
        return std::nullopt;
    return QStringLiteral("%1 rows do not fit into one sheet, which holds %2 below its heading")
        .arg(table.rowCount)
        .arg(WorkbookMaxRows - 1);
}

} // namespace

std::optional<QString> writeWorkbook(QIODevice &out, const QString &sheetName,
                                     const SheetTable &table)
{
    if (auto error = tooManyRows(table))
        return error;
    auto composed = composedWorkbook(sheetName, table);
    if (auto *error = std::get_if<QString>(&composed))
        return *error;
    return writeZip(out, std::get<std::vector<ZipEntry>>(composed));
}

std::optional<QString> writeWorkbook(const QString &path, const QString &sheetName,
                                     const SheetTable &table)
{
    if (auto error = tooManyRows(table))
        return error;
    const OutputTarget target = outputTargetAt(path);
    if (target == OutputTarget::Refused)
        return QStringLiteral("it is a folder or a device other than a character device, not a "
                              "file; nothing written");
    const QFileInfo info(path);
    // Beside its target, made before the workbook is formed so that a folder that cannot take
    // it is found at once.
    QSaveFile partial(info.absoluteFilePath());
    if (target == OutputTarget::Replaceable && !partial.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot create a file beside it: %1").arg(partial.errorString());
    auto composed = composedWorkbook(sheetName, table);
    if (auto *error = std::get_if<QString>(&composed))
        return *error;
    const auto &entries = std::get<std::vector<ZipEntry>>(composed);

    if (target == OutputTarget::Stream) {
        // Every header is written once, in order, so the archive goes straight into the stream.
        QFile stream(path);
        if (!stream.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return stream.errorString();
        return writeZip(stream, entries);
    }
    if (auto error = writeZip(partial, entries))
        return error;
    if (!partial.commit())
        return QStringLiteral("cannot put the workbook in place: %1").arg(partial.errorString());
    return std::nullopt;
}

} // namespace quorvel
