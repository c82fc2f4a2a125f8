/*
 * Carries one export through a period object: fill in the request, open, add the records, finish,
 * then copy the counts and warnings out. A failed open ends the export before any record is added.
 * A failed finish still reports the row and date counts.
 */
#include "dailysheetexport.h"

#include "period.h"

namespace quorvel {

DailySheetExportResult exportDailySheet(const DailySheetExport &request, const QString &records,
                                        qsizetype count,
                                        const std::function<QByteArray(qsizetype)> &textAt,
                                        qint16 machineType, int century)
{
    PeriodRequest period;
    period.machineType = machineType;
    period.century = century;
    period.range = request.range;
    period.dailyPath = request.outputPath;
    period.staffPath = request.staffPath;
    period.repeatMinutes = request.repeatMinutes;
    // The window speaks its users' language, and so does the sheet it writes.
    period.headings = SheetLanguage::Chinese;
    Period sheet(std::move(period));

    DailySheetExportResult result;
    result.error = sheet.open();
    // Taken before the error check, so that staff list warnings reach the caller even when opening
    // failed.
    result.warnings = sheet.staffWarnings();
    if (result.error)
        return result;
    sheet.addRecords(records, count, textAt);
    result.error = sheet.finish().failure;
    result.rows = sheet.dailyRows();
    result.noSuchDate = sheet.noSuchDate();
    if (!result.error)
        result.warnings.insert(result.warnings.end(), sheet.warnings().begin(),
                               sheet.warnings().end());
    return result;
}

} // namespace quorvel
