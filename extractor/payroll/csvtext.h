#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace quorvel {

// One row of a CSV text and the line it starts on (from 1).
struct CsvRow
{
    int line = 0;
    QStringList fields;
};

struct CsvTextResult
{
    std::vector<CsvRow> rows;  // blank lines left out
    int unclosedQuoteLine = 0; // where a quote that is never closed opens; the rows are then empty
};

// Reads comma-separated rows as spreadsheet programs write them: a field in double quotes may
// hold commas, line ends and doubled quotes; rows end with CR LF, LF or CR.
[[nodiscard]] CsvTextResult readCsvText(QStringView text);

} // namespace quorvel
