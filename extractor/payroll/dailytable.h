#pragma once

#include "dailysheet.h"
#include "sheettable.h"

namespace quorvel {

// The words of a sheet's headings and flags: English ones, which scripts read, or the users'
// Chinese.
enum class SheetLanguage { English, Chinese };

// The daily sheet's columns: date, id, (machine,) name, first, last, span, punches, times,
// flags, then the staff list's further columns. Times show seconds where the records have them.
// The table refers to `sheet`, which must outlive it.
[[nodiscard]] SheetTable dailySheetTable(const DailySheet &sheet, bool withSeconds,
                                         SheetLanguage language = SheetLanguage::English);

} // namespace quorvel
