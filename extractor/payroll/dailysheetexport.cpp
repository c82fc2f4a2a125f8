#include "dailysheetexport.h"

#include "dailysheet.h"
#include "dailytable.h"
#include "payrolltext.h"
#include "sheetcsv.h"
#include "stafflist.h"
#include "workbookfile.h"

#include <output/outputkind.h>
#include <output/outputtarget.h>
#include <records/recordfields.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace quorvel {

DailySheetExportResult exportDailySheet(const DailySheetExport &request, qsizetype count,
                                        const std::function<QByteArray(qsizetype)> &textAt,
                                        qint16 machineType, int century)
{
    DailySheetExportResult result;
    std::optional<StaffList> staff;
    if (!request.staffPath.isEmpty()) {
        StaffListResult read = readStaffFile(request.staffPath);
        result.warnings = read.warnings;
        result.staffEncoding = read.encoding;
        if (!read.staff) {
            result.error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(request.staffPath),
                                                        read.error);
            return result;
        }
        staff = std::move(read.staff);
    }

    std::vector<Punch> punches;
    for (qsizetype row = 0; row < count; ++row) {
        const QByteArray text = textAt(row);
        const auto fields = recordFields(text, machineType, century);
        if (!fields)
            continue;
        switch (placeOf(*fields, request.range)) {
        case DatePlace::InRange:
            punches.push_back(Punch::of(*fields));
            break;
        case DatePlace::NoSuchDate:
            ++result.noSuchDate;
            break;
        case DatePlace::OutOfRange:
            break;
        }
    }
    const DailySheet sheet =
        buildDailySheet(std::move(punches), {request.repeatMinutes, staff ? &*staff : nullptr});
    result.rows = qsizetype(sheet.rows.size());
    // The window speaks its users' language, and so does the sheet it writes.
    const SheetTable table =
        dailySheetTable(sheet, machineType == MachineTypeK560, SheetLanguage::Chinese);
    if (request.outputPath.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        WorkbookWritten written = writeWorkbook(request.outputPath, QStringLiteral("daily"), table);
        result.error = std::move(written.error);
        if (!result.error && !written.replacedCells.empty())
            result.warnings << payrolltext::replacedCharacters(request.outputPath,
                                                               written.replacedCells);
        return result;
    }
    const QByteArray text = sheetCsv(table);
    switch (outputTargetAt(request.outputPath)) {
    case OutputTarget::Replaceable: {
        QSaveFile file(request.outputPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            result.error = file.errorString();
        break;
    }
    case OutputTarget::Stream: {
        QFile stream(request.outputPath);
        if (!stream.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            stream.write(text) != text.size())
            result.error = stream.errorString();
        break;
    }
    case OutputTarget::Refused:
        result.error = QStringLiteral("it is a folder or a device other than a character device, "
                                      "not a file");
        break;
    }
    return result;
}

} // namespace quorvel
