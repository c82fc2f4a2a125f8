#include "sheetxml.h"

#include "xmltext.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string_view>

namespace quorvel {

namespace {

constexpr int HeadingStyle = 1;
constexpr int FirstNumberStyle = 2; // after the plain style, 0, and the bold heading
constexpr double SecondsPerDay = 86400.0;
constexpr int SecondsPerHour = 3600;
constexpr double WidthPadding = 2.0;
constexpr double MaxWidth = 60.0;
constexpr double FilterButtonWidth = 2.0;
constexpr qsizetype LongestText = 32767; // characters a cell holds
constexpr qsizetype LongestSheetName = 31;
// The spreadsheet's day 0 is 30 December 1899 for every date from 1 March 1900 on; before that
// it counts from a day later, because it takes 1900 for a leap year.
constexpr qint64 JulianDayOfDayZero = 2415019;

// How many character widths a spreadsheet program gives a text: East Asian characters take two.
double displayWidth(const QString &text)
{
    double width = 0;
    // A character beyond the 16-bit range is two units: the high surrogate counts 2 and the low
    // one 0, so the pair takes two widths in total.
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 && !c.isLowSurrogate() ? 2 : c.isLowSurrogate() ? 0 : 1;
    return width;
}

// UTF-8 has no form for half a surrogate pair: U+FFFD stands in for it.
QString withoutLoneSurrogates(QString text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
        else if (text[at].isSurrogate())
            text[at] = QChar::ReplacementCharacter;
    }
    return text;
}

// The spreadsheet's day number of a date; none before 1900, which it cannot show as a date.
std::optional<qint64> dayNumber(const QDate &date)
{
    if (!date.isValid() || date < QDate(1900, 1, 1))
        return std::nullopt;
    const qint64 day = date.toJulianDay() - JulianDayOfDayZero;
    // 1 January 1900 gives 1, 28 February 59 and 1 March 61; 60 is the 29 February that year never
    // had.
    return date < QDate(1900, 3, 1) ? day - 1 : day;
}

void appendInteger(QByteArray &xml, qint64 value)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    xml.append(text, end - text);
}

// A number as the shortest text that reads back as the same double.
void appendNumber(QByteArray &xml, double value)
{
    // A whole number below this is written in all its digits, as an integer is, and faster.
    constexpr double PlainIntegersBelow = 100000;
    if (value >= 0 && value < PlainIntegersBelow && value == double(qint64(value))) {
        appendInteger(xml, qint64(value));
        return;
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    std::replace(text, end, 'e', 'E');
    xml.append(text, end - text);
}

// The width a spreadsheet program stores for `characters` widths of its default font: seven
// pixels to a character and five of margin, in 256ths of a character.
double storedWidth(double characters)
{
    constexpr int DigitPixels = 7;
    constexpr int MarginPixels = 5;
    // For 10 characters: 70 pixels and 5 of margin make 75, and 75 / 7 cut to 256ths is
    // 10.7109375. Both casts cut the fraction off. Widths reach here capped at MaxWidth, which
    // keeps the product with 256 well inside 16 bits.
    const auto pixels = quint16(quint16(characters * DigitPixels + 0.5) + MarginPixels);
    return quint16(pixels / double(DigitPixels) * 256.0) / 256.0;
}

QByteArray columnName(qsizetype column)
{
    QByteArray name;
    // Letters count from 1 with no zero digit, hence the n - 1 in both places: column 0 is A, 25
    // is Z, 26 is AA and 701 is ZZ.
    for (qsizetype n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(char('A' + (n - 1) % 26));
    return name;
}

const char *numberFormat(const SheetColumn &column)
{
    switch (column.kind) {
    case CellKind::Date:
        return "yyyy-mm-dd";
    case CellKind::Time:
        return column.withSeconds ? "hh:mm:ss" : "hh:mm";
    case CellKind::Duration:
        // The brackets let the hours run past 24 instead of starting again at 0.
        return "[h]:mm";
    case CellKind::DateTime:
        return column.withSeconds ? "yyyy-mm-dd hh:mm:ss" : "yyyy-mm-dd hh:mm";
    case CellKind::Text:
    case CellKind::Number:
        break;
    }
    // No format means the plain style, 0.
    return nullptr;
}

// A cell's value as the spreadsheet's number: dates and times as day numbers and fractions of
// a day; none for a date the spreadsheet cannot show, which goes in as its text.
std::optional<double> cellNumber(const SheetColumn &column, const QVariant &value)
{
    switch (column.kind) {
    case CellKind::Number:
        return value.toDouble();
    case CellKind::Date:
        return dayNumber(value.toDate());
    case CellKind::Time:
    case CellKind::Duration:
        return value.toInt() / SecondsPerDay;
    case CellKind::DateTime: {
        const QDateTime at = value.toDateTime();
        const std::optional<qint64> day = dayNumber(at.date());
        if (!day)
            return std::nullopt;
        // The first division is in integers and drops the milliseconds, the second gives the
        // fraction of a day: 31 March 2026 at 06:00 is 46112 + 21600 / 86400 = 46112.25.
        return double(*day) + at.time().msecsSinceStartOfDay() / 1000 / SecondsPerDay;
    }
    case CellKind::Text:
        break;
    }
    return std::nullopt;
}

int decimalDigits(quint64 value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// The width of a number's, a date's or a time's text as CSV holds it (cellText()), told without
// forming the text where that is plain: all its characters take one width. nullopt where only
// the text tells.
std::optional<double> plainTextWidth(const SheetColumn &column, const QVariant &value)
{
    constexpr int IsoDateLength = 10; // 2026-03-31
    constexpr int TimeLength = 5;     // 08:05
    constexpr int SecondsLength = 3;  // :30
    constexpr int MinutesLength = 3;  // :05, after a duration's hours
    constexpr int LastFourDigitYear = 9999;
    const auto isoDate = [](const QDate &date) {
        return date.isValid() && date.year() >= 0 && date.year() <= LastFourDigitYear;
    };
    const int timeLength = TimeLength + (column.withSeconds ? SecondsLength : 0);
    const auto integerLength = [](qint64 number) {
        return decimalDigits(number < 0 ? 0 - quint64(number) : quint64(number)) +
               (number < 0 ? 1 : 0);
    };
    switch (column.kind) {
    case CellKind::Number:
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
            return integerLength(value.toLongLong());
        break;
    case CellKind::Date:
        if (value.typeId() == QMetaType::QDate && isoDate(value.toDate()))
            return IsoDateLength;
        break;
    case CellKind::Time:
        // Two digits for each part, whatever the number.
        return timeLength;
    case CellKind::Duration:
        if (value.typeId() == QMetaType::Int)
            return integerLength(value.toInt() / SecondsPerHour) + MinutesLength;
        break;
    case CellKind::DateTime:
        if (value.typeId() == QMetaType::QDateTime && isoDate(value.toDateTime().date()))
            return IsoDateLength + 1 + timeLength;
        break;
    case CellKind::Text:
        break;
    }
    return std::nullopt;
}

} // namespace

SheetXml::SheetXml(const SheetTable &table)
    : m_table(table)
{
    // One style for each number format, numbered in the order the columns first use it.
    std::map<std::string_view, int> styles;
    for (size_t column = 0; column < table.columns.size(); ++column) {
        m_columnNames.push_back(columnName(qsizetype(column)));
        int style = 0;
        // The format at place i of m_formats has style number i + FirstNumberStyle, so the list's
        // order must be kept. Columns of kinds Date, Time and Date get styles 2, 3 and 2, with two
        // formats listed.
        if (const char *format = numberFormat(table.columns[column])) {
            const auto [at, added] =
                styles.try_emplace(format, FirstNumberStyle + int(m_formats.size()));
            if (added)
                m_formats.push_back(format);
            style = at->second;
        }
        m_styles.push_back(style);
    }
}

SheetRowsXml SheetXml::rows(qsizetype first, qsizetype end) const
{
    constexpr qsizetype BytesPerCellGuess = 40;
    SheetRowsXml block;
    block.widths.assign(m_table.columns.size(), 0.0);
    QByteArray &xml = block.xml;
    xml.reserve((end - first) * qsizetype(m_table.columns.size()) * BytesPerCellGuess);
    QVariantList cells;
    for (qsizetype index = first; index < end; ++index) {
        m_table.fillRow(index, cells);
        QByteArray row;
        appendInteger(row, index + 2); // below the heading, counted from 1
        const qsizetype rowStart = xml.size();
        xml += "<row r=\"";
        xml += row;
        xml += "\">";
        bool anyCell = false;
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const QVariant &value = cells[column];
            if (value.isNull())
                continue;
            const SheetColumn &kind = m_table.columns[size_t(column)];
            double &width = block.widths[size_t(column)];
            const bool isText = value.typeId() == QMetaType::QString || kind.kind == CellKind::Text;
            const std::optional<double> number = isText ? std::nullopt : cellNumber(kind, value);
            // The width of what the spreadsheet program shows: the CSV text has the same.
            if (number) {
                const std::optional<double> plain = plainTextWidth(kind, value);
                width = std::max(width, plain ? *plain : displayWidth(cellText(kind, value)));
                appendCellStart(xml, column, row, m_styles[size_t(column)]);
                xml += "><v>";
                appendNumber(xml, *number);
                xml += "</v></c>";
                anyCell = true;
                continue;
            }
            const QString text = isText ? value.toString() : cellText(kind, value);
            width = std::max(width, displayWidth(text));
            if (text.isEmpty())
                continue;
            if (text.size() > LongestText) {
                block.error =
                    Failure{.kind = FailureKind::WorkbookCellTooLong,
                            .count = text.size(),
                            .limit = LongestText,
                            .text = QString::fromLatin1(m_columnNames[size_t(column)] + row)};
                return block;
            }
            const bool lone = !text.isValidUtf16();
            appendTextCell(xml, column, row, (lone ? withoutLoneSurrogates(text) : text).toUtf8(),
                           0, block.replacedCells, lone);
            anyCell = true;
        }
        if (anyCell)
            xml += "</row>";
        else
            xml.truncate(rowStart);
    }
    return block;
}

void SheetXml::appendCellStart(QByteArray &xml, qsizetype column, const QByteArray &row,
                               int style) const
{
    // Written in one step: a month's sheet has over half a million cells.
    constexpr std::string_view Start = "<c r=\"";
    constexpr std::string_view Style = "\" s=\"";
    const QByteArray &name = m_columnNames[size_t(column)];
    char styleText[12];
    const char *styleEnd =
        style ? std::to_chars(styleText, std::end(styleText), style).ptr : styleText;
    const qsizetype start = xml.size();
    xml.resize(start + qsizetype(Start.size()) + name.size() + row.size() +
               (style ? qsizetype(Style.size()) + (styleEnd - styleText) : 0) + 1);
    char *at = std::copy(Start.begin(), Start.end(), xml.data() + start);
    at = std::copy(name.begin(), name.end(), at);
    at = std::copy(row.begin(), row.end(), at);
    if (style) {
        at = std::copy(Style.begin(), Style.end(), at);
        at = std::copy(const_cast<const char *>(styleText), styleEnd, at);
    }
    *at = '"';
}

void SheetXml::appendTextCell(QByteArray &xml, qsizetype column, const QByteArray &row,
                              const QByteArray &text, int style,
                              std::vector<QByteArray> &replacedCells, bool replaced) const
{
    appendCellStart(xml, column, row, style);
    // A reader drops blanks at either end of a text unless told to keep them.
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    xml += blank(text.front()) || blank(text.back())
               ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
               : " t=\"inlineStr\"><is><t>";
    if (appendXmlText(xml, text) > 0 || replaced)
        replacedCells.push_back(m_columnNames[size_t(column)] + row);
    xml += "</t></is></c>";
}

std::vector<double> SheetXml::headingWidths() const
{
    std::vector<double> widths;
    // The heading date_exists is 11 wide, or 13 with the filter button beside it.
    for (size_t column = 0; column < m_table.columns.size(); ++column)
        widths.push_back(displayWidth(m_table.columns[column].heading) +
                         (int(column) == m_table.filterColumn ? FilterButtonWidth : 0));
    return widths;
}

QByteArray SheetXml::lastCell() const
{
    // Six columns and 100 rows end at F101, the heading being one row more. A table without
    // columns still gets a valid cell name.
    QByteArray cell = m_columnNames.empty() ? QByteArray("A") : m_columnNames.back();
    appendInteger(cell, m_table.rowCount + 1);
    return cell;
}

SheetRowsXml SheetXml::head(const std::vector<double> &widths) const
{
    SheetRowsXml part;
    QByteArray &xml = part.xml;
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
          "<dimension ref=\"A1:" +
          lastCell() +
          "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
          "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
          "<selection pane=\"bottomLeft\"/></sheetView></sheetViews>"
          "<sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!widths.empty()) {
        xml += "<cols>";
        for (size_t column = 0; column < widths.size(); ++column) {
            const QByteArray number = QByteArray::number(qulonglong(column + 1));
            xml += "<col min=\"" + number + "\" max=\"" + number + "\" width=\"";
            appendNumber(xml, storedWidth(std::min(MaxWidth, widths[column] + WidthPadding)));
            xml += "\" customWidth=\"1\"/>";
        }
        xml += "</cols>";
    }
    xml += "<sheetData><row r=\"1\">";
    for (size_t column = 0; column < m_table.columns.size(); ++column) {
        const QByteArray heading = m_table.columns[column].heading.toUtf8();
        if (!heading.isEmpty())
            appendTextCell(xml, qsizetype(column), "1", heading, HeadingStyle, part.replacedCells);
    }
    xml += "</row>";
    return part;
}

QByteArray SheetXml::tail() const
{
    QByteArray xml = "</sheetData>";
    // The format fixes the order of these elements: the filter follows the rows and precedes the
    // margins.
    if (const QByteArray range = filterRange(); !range.isEmpty())
        xml += "<autoFilter ref=\"" + range + "\"/>";
    xml += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
           "footer=\"0.3\"/></worksheet>";
    return xml;
}

QByteArray SheetXml::filterRange() const
{
    // The sign is tested before the cast, which would turn -1 into a huge number. An empty range
    // makes tail() leave the filter out.
    if (m_table.filterColumn < 0 || size_t(m_table.filterColumn) >= m_columnNames.size())
        return {};
    const QByteArray &column = m_columnNames[size_t(m_table.filterColumn)];
    // Covers the one column from its heading down: F1:F101 for column 5 and 100 rows.
    QByteArray range = column + "1:" + column;
    appendInteger(range, m_table.rowCount + 1);
    return range;
}

// Checks one name by itself; whether another sheet already has it is for the caller to know.
// Length is counted in UTF-16 units, and an apostrophe is refused only at either end.
bool isSheetName(const QString &name)
{
    const auto forbidden = [](QChar c) { return QStringView(u":\\/?*[]").contains(c); };
    return !name.isEmpty() && name.size() <= LongestSheetName &&
           std::none_of(name.begin(), name.end(), forbidden) && !name.startsWith(u'\'') &&
           !name.endsWith(u'\'');
}

} // namespace quorvel
