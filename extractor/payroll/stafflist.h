#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

struct StaffMember
{
    QString name;
    QStringList more; // the columns after the name (department, ...), one per extra heading
};

// Who is behind an identifier: the staff list payroll keeps, read from a CSV of id, name and
// any further columns, with a heading row.
class StaffList
{
public:
    // The headings of the columns after id and name.
    QStringList moreHeadings;

    // nullptr for an identifier nobody in the list has.
    const StaffMember *find(QByteArrayView identifier) const;
    qsizetype size() const { return m_members.size(); }

    // Adds a member; false when the identifier is taken already.
    bool add(const QString &identifier, StaffMember member);

    // Identifiers are compared as digits without leading zeros: 001234 and 1234 are one person.
    static QByteArray comparable(QByteArrayView identifier);

private:
    QHash<QByteArray, StaffMember> m_members;
};

struct StaffListResult
{
    std::optional<StaffList> staff;
    QString error;        // why the list cannot be used, with the line; set when !staff
    QStringList warnings; // what is odd but usable (a member without a name)
};

// Reads a staff list as spreadsheet programs save one: UTF-8 with or without a byte-order mark,
// or GB18030 (which Chinese spreadsheet programs write). A duplicate identifier, an identifier
// that is no digits or a row with more fields than headings refuses the whole list.
[[nodiscard]] StaffListResult readStaffList(const QByteArray &bytes);

// The text of a file in one of those encodings; nullopt when it is in none of them.
[[nodiscard]] std::optional<QString> decodeSpreadsheetText(const QByteArray &bytes);

} // namespace quorvel
