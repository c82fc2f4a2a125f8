#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace quorvel {

// The small parts of a workbook of one sheet, around the sheet's own XML (see SheetXml): where
// the package's parts are, what type each is, the workbook and its sheet, and the cell styles.
// A workbook needs no more; a spreadsheet program fills in what it leaves out.
inline constexpr char WorkbookSheetPart[] = "xl/worksheets/sheet1.xml";

[[nodiscard]] QByteArray contentTypesXml();
[[nodiscard]] QByteArray packageRelationsXml();
[[nodiscard]] QByteArray workbookRelationsXml();

// The workbook with its one sheet; with a filter over `filterRange` (such as I1:I31), the
// range a spreadsheet program keeps as the sheet's filter database.
[[nodiscard]] QByteArray workbookXml(const QString &sheetName, const QByteArray &filterRange);

// Cell styles: 0 plain, 1 bold, then one for each number format in `numberFormats`.
[[nodiscard]] QByteArray stylesXml(const std::vector<const char *> &numberFormats);

} // namespace quorvel
