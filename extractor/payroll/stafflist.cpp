/*
 * Turns the bytes of a saved CSV into a lookup of people by number. readStaffList decodes the
 * bytes, splits them into rows, takes the first row as headings and checks each later row before
 * adding it to a local list, which reaches the result only once the last row has passed. Adding
 * and finding both go through StaffList::comparable, so they agree on which identifiers are the
 * same.
 */
#include "stafflist.h"

#include "csvtext.h"

#include <QStringDecoder>

namespace quorvel {

namespace {

constexpr QByteArrayView Utf8Mark = "\xEF\xBB\xBF";
constexpr qsizetype FixedColumns = 2; // id, name

bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Only ASCII digits pass. Digits of other scripts have no place in Latin-1, to which the
        // identifier is converted for its key.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

std::optional<QString> decodeAll(QStringDecoder &decoder, QByteArrayView bytes)
{
    // The conversion to QString is what runs the decoder, so hasError() can be asked only after
    // it.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> decodeSpreadsheetText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // A text with the mark is UTF-8 or nothing: GB18030 is not tried when it fails to decode.
    if (bytes.startsWith(Utf8Mark))
        return decodeAll(utf8, QByteArrayView(bytes).sliced(Utf8Mark.size()));
    // Text in GB18030 is hardly ever valid UTF-8 as well, so UTF-8 is tried first.
    if (auto text = decodeAll(utf8, bytes))
        return text;
    QStringDecoder chinese("GB18030", QStringDecoder::Flag::Stateless);
    // GB18030 is not one of Qt's built-in encodings, so it depends on the Qt build whether the
    // name is known.
    if (!chinese.isValid())
        return std::nullopt;
    return decodeAll(chinese, bytes);
}

QByteArray StaffList::comparable(QByteArrayView identifier)
{
    qsizetype zeros = 0;
    // Stops before the last character, so 000 becomes 0 and not an empty key.
    while (zeros + 1 < identifier.size() && identifier[zeros] == '0')
        ++zeros;
    return identifier.sliced(zeros).toByteArray().toUpper();
}

// The pointer leads into the hash, so it holds only until the list changes.
const StaffMember *StaffList::find(QByteArrayView identifier) const
{
    const auto found = m_members.constFind(comparable(identifier));
    return found == m_members.constEnd() ? nullptr : &*found;
}

bool StaffList::add(const QString &identifier, StaffMember member)
{
    const QByteArray key = comparable(identifier.toLatin1());
    if (m_members.contains(key))
        return false;
    m_members.insert(key, std::move(member));
    return true;
}

StaffListResult readStaffList(const QByteArray &bytes)
{
    StaffListResult result;
    const std::optional<QString> text = decodeSpreadsheetText(bytes);
    if (!text) {
        result.error = QStringLiteral("the text is neither UTF-8 nor GB18030");
        return result;
    }
    CsvTextResult table = readCsvText(*text);
    if (!table.error.isEmpty()) {
        result.error = table.error;
        return result;
    }
    if (table.rows.empty() || table.rows.front().fields.size() < FixedColumns) {
        result.error = QStringLiteral("the first row must name the columns: id, name and any more");
        return result;
    }
    const QStringList headings = table.rows.front().fields;
    StaffList staff;
    staff.moreHeadings = headings.mid(FixedColumns);
    QHash<QByteArray, int> firstLine;
    for (auto row = table.rows.begin() + 1; row != table.rows.end(); ++row) {
        const QString identifier = row->fields.constFirst().trimmed();
        if (row->fields.size() > headings.size()) {
            result.error = QStringLiteral("line %1: %2 fields, but the first row names %3 columns")
                               .arg(row->line)
                               .arg(row->fields.size())
                               .arg(headings.size());
            return result;
        }
        if (!isDigits(identifier)) {
            result.error = QStringLiteral("line %1: the id \"%2\" is not digits")
                               .arg(row->line)
                               .arg(identifier);
            return result;
        }
        StaffMember member;
        member.name = row->fields.value(1).trimmed();
        // value() gives an empty string past the end of a short row, so four headings always give
        // two entries here.
        for (qsizetype column = FixedColumns; column < headings.size(); ++column)
            member.more << row->fields.value(column).trimmed();
        if (member.name.isEmpty())
            result.warnings
                << QStringLiteral("line %1: id %2 has no name").arg(row->line).arg(identifier);
        const QByteArray key = StaffList::comparable(identifier.toLatin1());
        if (!staff.add(identifier, std::move(member))) {
            result.error = QStringLiteral("line %1: the id %2 is on line %3 already")
                               .arg(row->line)
                               .arg(identifier)
                               .arg(firstLine.value(key));
            return result;
        }
        firstLine.insert(key, row->line);
    }
    result.staff = std::move(staff);
    return result;
}

} // namespace quorvel
