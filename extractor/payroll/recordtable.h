#pragma once

#include "recordmerge.h"
#include "sheettable.h"

#include <records/recordfields.h>

#include <QStringList>

#include <vector>

namespace quorvel {

// A good record with its fields, which view its text (shared by every copy of it).
struct ParsedRecord
{
    MergedRecord record;
    RecordFields fields;
};

// Good records as a table of the record CSV's columns (dump, line, machine, id, datetime,
// date_exists), for a workbook: the date and time a real cell where the date exists, its text
// where it does not. `dumps` names the dumps by their place; the table refers to both lists,
// which must outlive it.
[[nodiscard]] SheetTable recordSheetTable(const std::vector<ParsedRecord> &records,
                                          const QStringList &dumps, qint16 machineType);

} // namespace quorvel
