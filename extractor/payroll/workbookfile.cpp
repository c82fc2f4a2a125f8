#include "workbookfile.h"

#include "rowblocks.h"
#include "sheetxml.h"
#include "workbookparts.h"
#include "zipwriter.h"

#include <QStringList>

#include <algorithm>
#include <variant>

namespace quorvel {

namespace {

// The cells a warning names before it leaves the rest out.
constexpr size_t NamedCells = 10;

struct SheetBlock
{
    DeflatedPiece piece;
    std::vector<double> widths;
    std::optional<Failure> error;
    std::vector<QByteArray> replacedCells;
};

struct ComposedWorkbook
{
    std::vector<ZipEntry> entries;
    std::vector<QByteArray> replacedCells;
};

// A piece compressed, or why it could not be (memory ran out, as a rule).
std::variant<DeflatedPiece, Failure> compressed(QByteArrayView text, bool last)
{
    auto piece = deflatePiece(text, last);
    if (const auto *failure = std::get_if<DeflateFailure>(&piece))
        return failureOf(*failure);
    return std::move(std::get<DeflatedPiece>(piece));
}

// The sheet's XML compressed, or why the sheet cannot hold the table. Rows are formed into XML
// and compressed in blocks on every processor, while the calling thread collects them in order.
// This is why the workbook is formed here and not through a spreadsheet library: the one Debian
// offers writes and compresses the sheet on one thread, which took 0.7 to 0.95 s of a month's
// 1.23 s run (bench/README.md).
std::variant<std::vector<DeflatedPiece>, Failure>
compressedSheet(const SheetXml &sheet, const SheetTable &table,
                std::vector<QByteArray> &replacedCells)
{
    // The head comes first but is formed last, once every column's widest text is known.
    std::vector<DeflatedPiece> pieces(1);
    std::vector<double> widths = sheet.headingWidths();
    std::optional<Failure> error;
    formInRowBlocks<SheetBlock>(
        table.rowCount,
        [&](qsizetype first, qsizetype end) {
            SheetRowsXml rows = sheet.rows(first, end);
            SheetBlock block{
                {}, std::move(rows.widths), std::move(rows.error), std::move(rows.replacedCells)};
            if (block.error)
                return block;
            auto piece = compressed(rows.xml, false);
            if (auto *why = std::get_if<Failure>(&piece))
                block.error = std::move(*why);
            else
                block.piece = std::move(std::get<DeflatedPiece>(piece));
            return block;
        },
        [&](SheetBlock &block) {
            if (block.error) {
                error = std::move(block.error);
                return false;
            }
            for (size_t column = 0; column < widths.size(); ++column)
                widths[column] = std::max(widths[column], block.widths[column]);
            pieces.push_back(std::move(block.piece));
            replacedCells.insert(replacedCells.end(), block.replacedCells.begin(),
                                 block.replacedCells.end());
            return true;
        });
    if (error)
        return *error;
    SheetRowsXml headRows = sheet.head(widths);
    replacedCells.insert(replacedCells.begin(), headRows.replacedCells.begin(),
                         headRows.replacedCells.end());
    auto head = compressed(headRows.xml, false);
    auto tail = compressed(sheet.tail(), true);
    for (auto *part : {&head, &tail}) {
        if (auto *why = std::get_if<Failure>(part))
            return std::move(*why);
    }
    pieces.front() = std::move(std::get<DeflatedPiece>(head));
    pieces.push_back(std::move(std::get<DeflatedPiece>(tail)));
    return pieces;
}

// The whole workbook compressed, every part in its place; or why it cannot be.
std::variant<ComposedWorkbook, Failure> composedWorkbook(const QString &sheetName,
                                                         const SheetTable &table)
{
    if (!isSheetName(sheetName))
        return Failure{.kind = FailureKind::WorkbookBadSheetName, .text = sheetName};
    const SheetXml sheet(table);
    ComposedWorkbook book;
    auto sheetPieces = compressedSheet(sheet, table, book.replacedCells);
    if (auto *error = std::get_if<Failure>(&sheetPieces))
        return *error;
    const std::pair<std::string_view, QByteArray> smallParts[] = {
        {"[Content_Types].xml", contentTypesXml()},
        {"_rels/.rels", packageRelationsXml()},
        {"xl/workbook.xml", workbookXml(sheetName, sheet.filterRange())},
        {"xl/_rels/workbook.xml.rels", workbookRelationsXml()},
        {"xl/styles.xml", stylesXml(sheet.numberFormats())},
    };
    std::vector<ZipEntry> &entries = book.entries;
    for (const auto &[name, text] : smallParts) {
        auto piece = compressed(text, true);
        if (auto *error = std::get_if<Failure>(&piece))
            return *error;
        entries.push_back({name, {std::move(std::get<DeflatedPiece>(piece))}});
    }
    entries.push_back(
        {WorkbookSheetPart, std::move(std::get<std::vector<DeflatedPiece>>(sheetPieces))});
    return book;
}

// Why `table` cannot be a sheet, nullopt when it can.
std::optional<Failure> tooManyRows(const SheetTable &table)
{
    if (table.rowCount + 1 <= WorkbookMaxRows)
        return std::nullopt;
    return Failure{.kind = FailureKind::WorkbookTooManyRows,
                   .count = table.rowCount,
                   .limit = WorkbookMaxRows - 1};
}

} // namespace

WorkbookWritten writeWorkbook(QIODevice &out, const QString &sheetName, const SheetTable &table)
{
    const auto failed = [](Failure error) { return WorkbookWritten{std::move(error), {}}; };
    if (auto error = tooManyRows(table))
        return failed(*error);
    auto composed = composedWorkbook(sheetName, table);
    if (auto *error = std::get_if<Failure>(&composed))
        return failed(*error);
    auto &book = std::get<ComposedWorkbook>(composed);
    if (auto error = writeZip(out, book.entries))
        return failed(*error);
    return WorkbookWritten{std::nullopt, std::move(book.replacedCells)};
}

Failure replacedCharacters(const QString &path, const std::vector<QByteArray> &cells)
{
    QStringList named;
    for (size_t cell = 0; cell < std::min(cells.size(), NamedCells); ++cell)
        named << QString::fromLatin1(cells[cell]);
    if (cells.size() > NamedCells)
        named << QStringLiteral("…");
    return {.kind = FailureKind::WorkbookReplacedCharacters,
            .file = path,
            .count = qint64(cells.size()),
            .text = named.join(QStringLiteral(", "))};
}

} // namespace quorvel
