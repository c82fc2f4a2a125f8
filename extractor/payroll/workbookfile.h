#pragma once

#include "sheettable.h"

#include <run/failure.h>

#include <QIODevice>
#include <QString>

#include <QByteArray>

#include <optional>
#include <vector>

namespace quorvel {

// What came of writing a workbook.
struct WorkbookWritten
{
    std::optional<Failure> error; // why nothing was written
    // The cells, in order (such as D5), whose texts held characters a workbook cannot hold
    // (U+FFFE, U+FFFF, a lone surrogate), written with U+FFFD in their place.
    std::vector<QByteArray> replacedCells;
};
// Writes `table` as an Office Open XML workbook of one sheet named `sheetName` front to back
// into `out`, which may be a pipe (a period's output, put in place with the others when all are
// whole): a bold heading row kept in view while scrolling, dates, times and numbers as real cells
// in a readable format, columns as wide as their texts and the filter column filterable. Its
// failures name no file.
[[nodiscard]] WorkbookWritten writeWorkbook(QIODevice &out, const QString &sheetName,
                                            const SheetTable &table);

// The warning that the cells `cells` of the workbook at `path` held characters it cannot hold.
[[nodiscard]] Failure replacedCharacters(const QString &path, const std::vector<QByteArray> &cells);

// A sheet holds at most this many rows, its heading row included.
inline constexpr qsizetype WorkbookMaxRows = 1048576;

} // namespace quorvel
