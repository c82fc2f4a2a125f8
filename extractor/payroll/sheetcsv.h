#pragma once

#include "sheettable.h"

#include <QByteArray>

namespace quorvel {

// A table as CSV: UTF-8 with a byte-order mark, so that spreadsheet programs show Chinese names,
// a heading row, CR LF after every row; fields made safe as for the record CSV.
[[nodiscard]] QByteArray sheetCsv(const SheetTable &table);

inline constexpr char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";

} // namespace quorvel
