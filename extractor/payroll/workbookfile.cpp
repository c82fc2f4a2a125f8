#include "workbookfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

#include <inorderpool.h>
#include <outputtarget.h>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>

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

double excelDateTime(const QDate &date, const QTime &time)
{
    lxw_datetime at{date.year(), date.month(),  date.day(),
                    time.hour(), time.minute(), double(time.second())};
    return lxw_datetime_to_excel_datetime(&at);
}

QString libraryError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// A cell as the library takes it, formed from the table's QVariant away from the thread that
// writes the sheet: a text in UTF-8, or a number (dates and times as the spreadsheet's day
// numbers), with the width it shows at.
struct ReadyCell
{
    enum class Kind : quint8 { Empty, Text, Number };
    Kind kind = Kind::Empty;
    double number = 0;
    QByteArray text;
    double width = 0;
};

ReadyCell readyCell(const SheetColumn &column, const QVariant &value)
{
    ReadyCell ready;
    if (value.isNull())
        return ready;
    if (value.typeId() == QMetaType::QString || column.kind == CellKind::Text) {
        const QString text = value.toString();
        ready.width = displayWidth(text);
        if (!text.isEmpty()) {
            ready.kind = ReadyCell::Kind::Text;
            ready.text = text.toUtf8();
        }
        return ready;
    }
    // The width of what the spreadsheet program shows: the CSV text has the same.
    ready.width = displayWidth(cellText(column, value));
    ready.kind = ReadyCell::Kind::Number;
    switch (column.kind) {
    case CellKind::Number:
        ready.number = value.toDouble();
        break;
    case CellKind::Date:
        ready.number = excelDateTime(value.toDate(), QTime(0, 0));
        break;
    case CellKind::Time:
    case CellKind::Duration:
        ready.number = value.toInt() / SecondsPerDay;
        break;
    case CellKind::DateTime: {
        const QDateTime at = value.toDateTime();
        ready.number = excelDateTime(at.date(), at.time());
        break;
    }
    case CellKind::Text:
        break;
    }
    return ready;
}

// Rows made ready together, and the widest cell of each column among them.
struct ReadyRows
{
    std::vector<std::vector<ReadyCell>> rows;
    std::vector<double> widths;
};

// Rows are made ready in blocks on as many threads as there are processors but one, which
// writes them into the sheet in order, a few blocks ahead at most.
constexpr qsizetype RowsPerBlock = 2048;
constexpr int BlocksAheadPerThread = 2;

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
        // One format for each number format: the library looks up a format that equals another
        // for every cell it writes.
        std::map<std::string_view, lxw_format *> formats;
        for (const SheetColumn &column : table.columns) {
            lxw_format *format = nullptr;
            if (const char *pattern = numberFormat(column)) {
                auto &shared = formats[pattern];
                if (!shared) {
                    shared = workbook_add_format(workbook);
                    format_set_num_format(shared, pattern);
                }
                format = shared;
            }
            m_formats.push_back(format);
        }
    }

    lxw_error write()
    {
        for (size_t column = 0; column < m_table.columns.size(); ++column) {
            const QString &heading = m_table.columns[column].heading;
            if (const lxw_error error = worksheet_write_string(
                    m_sheet, 0, lxw_col_t(column), heading.toUtf8().constData(), m_heading))
                return error;
            m_widths[column] = displayWidth(heading) +
                               (int(column) == m_table.filterColumn ? FilterButtonWidth : 0);
        }
        if (const lxw_error error = writeRows())
            return error;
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
    lxw_error writeRows()
    {
        const qsizetype blocks = (m_table.rowCount + RowsPerBlock - 1) / RowsPerBlock;
        // At least one, and no more than there are blocks (an empty sheet has none).
        const int threads = int(
            std::max<qsizetype>(1, std::min<qsizetype>(QThread::idealThreadCount() - 1, blocks)));
        lxw_error error = LXW_NO_ERROR;
        produceInOrder<ReadyRows>(
            blocks, threads, qint64(threads) * BlocksAheadPerThread,
            [this](qint64 block) { return readyRows(block * RowsPerBlock); },
            [&](qint64 block, ReadyRows &ready) {
                for (size_t column = 0; column < ready.widths.size(); ++column)
                    m_widths[column] = std::max(m_widths[column], ready.widths[column]);
                const auto first = lxw_row_t(block * RowsPerBlock + 1);
                for (size_t row = 0; row < ready.rows.size() && !error; ++row)
                    error = writeRow(lxw_row_t(first + row), ready.rows[row]);
                return !error;
            });
        return error;
    }

    ReadyRows readyRows(qsizetype first) const
    {
        ReadyRows ready;
        ready.widths.assign(m_table.columns.size(), 0.0);
        const qsizetype end = std::min(m_table.rowCount, first + RowsPerBlock);
        ready.rows.reserve(size_t(end - first));
        QVariantList cells;
        for (qsizetype row = first; row < end; ++row) {
            m_table.fillRow(row, cells);
            std::vector<ReadyCell> &readyRow = ready.rows.emplace_back();
            readyRow.reserve(size_t(cells.size()));
            for (qsizetype column = 0; column < cells.size(); ++column) {
                readyRow.push_back(readyCell(m_table.columns[size_t(column)], cells[column]));
                ready.widths[size_t(column)] =
                    std::max(ready.widths[size_t(column)], readyRow.back().width);
            }
        }
        return ready;
    }

    lxw_error writeRow(lxw_row_t row, const std::vector<ReadyCell> &cells)
    {
        for (size_t column = 0; column < cells.size(); ++column) {
            const ReadyCell &cell = cells[column];
            const auto col = lxw_col_t(column);
            lxw_error error = LXW_NO_ERROR;
            switch (cell.kind) {
            case ReadyCell::Kind::Empty:
                break;
            case ReadyCell::Kind::Text:
                error = worksheet_write_string(m_sheet, row, col, cell.text.constData(), nullptr);
                break;
            case ReadyCell::Kind::Number:
                error = worksheet_write_number(m_sheet, row, col, cell.number, m_formats[column]);
                break;
            }
            if (error)
                return error;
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
