#pragma once

#include "daterange.h"

#include <run/failure.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace quorvel {

// What the window's export asks for: the daily sheet of the records on show, in a .csv or
// .xlsx file.
struct DailySheetExport
{
    QString outputPath;
    QString staffPath; // empty: no names
    DateRange range;
    int repeatMinutes = 2;
    bool operator==(const DailySheetExport &) const = default;
};

struct DailySheetExportResult
{
    std::optional<Failure> error; // why nothing was written
    qsizetype rows = 0;
    qint64 noSuchDate = 0;         // records on dates the calendar lacks, left out
    std::vector<Failure> warnings; // from the staff list and the workbook
};

// Writes the daily sheet of `count` good records, record `i` being textAt(i), of machine type
// `machineType` (their years read in the century `century`), as a period of one dump named
// `records` (the record file). An earlier file at the output path stays unless the new one is
// written whole.
[[nodiscard]] DailySheetExportResult
exportDailySheet(const DailySheetExport &request, const QString &records, qsizetype count,
                 const std::function<QByteArray(qsizetype)> &textAt, qint16 machineType,
                 int century = 20);

} // namespace quorvel
