#include "workbookfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <outputtarget.h>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quorvel {

namespace {

constexpr double SecondsPerDay = 86400.0;
constexpr double WidthPadding = 2.0;
constexpr double MaxWidth = 60.0;
constexpr double FilterButtonWidth = 2.0;

// How many character widths a spreadsheet program gives a text: East Asian characters take two.
double displayWidth(const QString &text)
{
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 && !c.isLowSurrogate() ? 2 : c.isLowSurrogate() ? 0 : 1;
    return width;
}

const char *numberFormat(const SheetColumn &column)
{
    switch (column.kind) {
    case CellKind::Date:
        return "yyyy-mm-dd";
    case CellKind::Time:
        return column.withSeconds ? "hh:mm:ss" : "hh:mm";
    case CellKind::Duration:
        return "[h]:mm";
    case CellKind::DateTime:
        return column.withSeconds ? "yyyy-mm-dd hh:mm:ss" : "yyyy-mm-dd hh:mm";
    case CellKind::Text:
    case CellKind::Number:
        break;
    }
    return nullptr;
}

lxw_datetime toLxw(const QDateTime &at)
{
    const QDate date = at.date();
    const QTime time = at.time();
    return {date.year(), date.month(),  date.day(),
            time.hour(), time.minute(), double(time.second())};
}

QString libraryError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

class SheetWriter
{
public:
    SheetWriter(lxw_workbook *workbook, lxw_worksheet *sheet, const SheetTable &table)
        : m_sheet(sheet)
        , m_table(table)
        , m_widths(table.columns.size(), 0.0)
    {
        m_heading = workbook_add_format(workbook);
        format_set_bold(m_heading);
        for (const SheetColumn &column : table.columns) {
            lxw_format *format = nullptr;
            if (const char *pattern = numberFormat(column)) {
                format = workbook_add_format(workbook);
                format_set_num_format(format, pattern);
            }
            m_formats.push_back(format);
        }
    }

    lxw_error write()
    {
        for (size_t column = 0; column < m_table.columns.size(); ++column) {
            const QString &heading = m_table.columns[column].heading;
            if (const lxw_error error = text(0, column, heading, m_heading))
                return error;
            m_widths[column] = displayWidth(heading) +
                               (int(column) == m_table.filterColumn ? FilterButtonWidth : 0);
        }
        QVariantList cells;
        for (qsizetype row = 0; row < m_table.rowCount; ++row) {
            m_table.fillRow(row, cells);
            for (qsizetype column = 0; column < cells.size(); ++column) {
                if (const lxw_error error = cell(lxw_row_t(row + 1), size_t(column), cells[column]))
                    return error;
            }
        }
        worksheet_freeze_panes(m_sheet, 1, 0);
        if (m_table.filterColumn >= 0) {
            const auto filter = lxw_col_t(m_table.filterColumn);
            if (const lxw_error error =
                    worksheet_autofilter(m_sheet, 0, filter, lxw_row_t(m_table.rowCount), filter))
                return error;
        }
        for (size_t column = 0; column < m_widths.size(); ++column) {
            const double width = std::min(MaxWidth, m_widths[column] + WidthPadding);
            if (const lxw_error error = worksheet_set_column(m_sheet, lxw_col_t(column),
                                                             lxw_col_t(column), width, nullptr))
                return error;
        }
        return LXW_NO_ERROR;
    }

private:
    lxw_error text(lxw_row_t row, size_t column, const QString &value, lxw_format *format)
    {
        if (row > 0)
            m_widths[column] = std::max(m_widths[column], displayWidth(value));
        if (value.isEmpty())
            return LXW_NO_ERROR;
        return worksheet_write_string(m_sheet, row, lxw_col_t(column), value.toUtf8().constData(),
                                      format);
    }

    lxw_error cell(lxw_row_t row, size_t column, const QVariant &value)
    {
        if (value.isNull())
            return LXW_NO_ERROR;
        const SheetColumn &kind = m_table.columns[column];
        if (value.typeId() == QMetaType::QString || kind.kind == CellKind::Text)
            return text(row, column, value.toString(), nullptr);
        // The width of what the spreadsheet program shows: the CSV text has the same.
        m_widths[column] = std::max(m_widths[column], displayWidth(cellText(kind, value)));
        lxw_format *format = m_formats[column];
        const auto col = lxw_col_t(column);
        switch (kind.kind) {
        case CellKind::Number:
            return worksheet_write_number(m_sheet, row, col, value.toDouble(), format);
        case CellKind::Date: {
            lxw_datetime date = toLxw(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
            return worksheet_write_datetime(m_sheet, row, col, &date, format);
        }
        case CellKind::Time:
        case CellKind::Duration:
            return worksheet_write_number(m_sheet, row, col, value.toInt() / SecondsPerDay, format);
        case CellKind::DateTime: {
            lxw_datetime at = toLxw(value.toDateTime());
            return worksheet_write_datetime(m_sheet, row, col, &at, format);
        }
        case CellKind::Text:
            break;
        }
        return LXW_NO_ERROR;
    }

    lxw_worksheet *m_sheet;
    const SheetTable &m_table;
    lxw_format *m_heading = nullptr;
    std::vector<lxw_format *> m_formats;
    std::vector<double> m_widths;
};

} // namespace

namespace {

// The workbook written whole at `partialName`, its library's temporary files in the system's
// temporary folder.
std::optional<QString> writeWhole(const QByteArray &partialName, const QString &sheetName,
                                  const SheetTable &table)
{
    const QByteArray temporaryFolder = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to a temporary file as they are written
    options.tmpdir = const_cast<char *>(temporaryFolder.constData());
    lxw_workbook *workbook = workbook_new_opt(partialName.constData(), &options);
    if (!workbook)
        return QStringLiteral("cannot start the workbook");
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, sheetName.toUtf8().constData());
    if (!sheet) {
        workbook_close(workbook);
        return QStringLiteral("cannot add the sheet");
    }
    const lxw_error written = SheetWriter(workbook, sheet, table).write();
    const lxw_error closed = workbook_close(workbook);
    if (written != LXW_NO_ERROR)
        return libraryError(written);
    if (closed != LXW_NO_ERROR)
        return libraryError(closed);
    return std::nullopt;
}

// A pipe or a character device takes the finished workbook as a stream of bytes: a zip file
// cannot be written into one as it is formed.
std::optional<QString> copyInto(const QString &path, QFile &whole)
{
    QFile stream(path);
    if (!whole.open(QIODevice::ReadOnly) ||
        !stream.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return stream.errorString();
    constexpr qint64 PieceSize = qint64(1) << 20;
    while (!whole.atEnd()) {
        const QByteArray piece = whole.read(PieceSize);
        if (stream.write(piece) != piece.size())
            return stream.errorString();
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> writeWorkbook(const QString &path, const QString &sheetName,
                                     const SheetTable &table)
{
    if (table.rowCount + 1 > WorkbookMaxRows)
        return QStringLiteral("%1 rows do not fit into one sheet, which holds %2 below its heading")
            .arg(table.rowCount)
            .arg(WorkbookMaxRows - 1);
    const OutputTarget target = outputTargetAt(path);
    if (target == OutputTarget::Refused)
        return QStringLiteral("it is a folder or a device other than a character device, not a "
                              "file; nothing written");
    const QFileInfo info(path);
    // Beside its target, so that the finished file is renamed into place; in the temporary
    // folder when it is to be copied into a stream.
    QTemporaryFile partial(
        target == OutputTarget::Stream
            ? QDir::temp().filePath(QStringLiteral("workbook-XXXXXX.xlsx"))
            : info.absoluteDir().filePath(u'.' + info.fileName() + QStringLiteral(".XXXXXX")));
    if (!partial.open())
        return QStringLiteral("cannot create a file beside it: %1").arg(partial.errorString());
    partial.close();
    const QByteArray partialName = QFile::encodeName(partial.fileName());
    if (auto error = writeWhole(partialName, sheetName, table))
        return error;
    if (target == OutputTarget::Stream)
        return copyInto(path, partial);

    // A temporary file is only for its owner; the workbook is for whoever may read the folder.
    partial.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                           QFile::ReadOther);
    if (std::rename(partialName.constData(),
                    QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        return QStringLiteral("cannot put the workbook in place: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    partial.setAutoRemove(false);
    return std::nullopt;
}

} // namespace quorvel
