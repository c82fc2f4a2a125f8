#pragma once

#include <run/failure.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorvel {

struct StaffMember
{
    QString name;
    QStringList more; // the columns after the name (department, ...), one per extra heading
    // When this person's working day begins, in seconds after midnight; none: the sheet's own.
    std::optional<int> dayStart;
};

// Who is behind an identifier: the staff list payroll keeps, read from a CSV of id, name and
// any further columns, with a heading row. A column headed day_start (HH:MM) says when each
// person's working day begins; it is no column of the sheet.
class StaffList
{
public:
    // The headings of the columns after id and name, day_start left out.
    QStringList moreHeadings;

    // nullptr for an identifier nobody in the list has.
    const StaffMember *find(QByteArrayView identifier) const;
    qsizetype size() const { return m_members.size(); }
    // Whether anybody has a day start of their own.
    bool hasDayStarts() const { return m_hasDayStarts; }

    // Adds a member; false when the identifier is taken already.
    bool add(const QString &identifier, StaffMember member);

    // Identifiers are compared as digits without leading zeros: 001234 and 1234 are one person.
    static QByteArray comparable(QByteArrayView identifier);

private:
    QHash<QByteArray, StaffMember> m_members;
    bool m_hasDayStarts = false;
};

// The encodings a staff list comes in: spreadsheet programs save UTF-8, Chinese ones GB18030.
enum class StaffEncoding { Utf8, Gb18030 };

[[nodiscard]] QString encodingName(StaffEncoding encoding);

struct StaffListResult
{
    std::optional<StaffList> staff;
    std::optional<Failure> failure; // why the list cannot be used; set when !staff
    std::vector<Failure> warnings;  // what is odd but usable (a member without a name)
    StaffEncoding encoding = StaffEncoding::Utf8; // the one the list was read in
};

// A staff list is read whole; no payroll keeps one this large.
inline constexpr qint64 StaffListMaxBytes = qint64(64) << 20;

// Reads a staff list in `encoding`, or else as spreadsheet programs save one: UTF-8 after its
// byte-order mark; without a mark UTF-8 or GB18030, whichever reads its names as Chinese text
// where both can read the file (some GB18030 names are valid UTF-8 as well), with a warning
// when the names look like neither. A duplicate identifier, an identifier that is no digits, a
// first row that is no heading or a row with more fields than headings refuses the whole list.
[[nodiscard]] StaffListResult readStaffList(const QByteArray &bytes,
                                            std::optional<StaffEncoding> encoding = {});

// A day start as HH:MM (00:00 to 23:59), in seconds after midnight.
[[nodiscard]] std::optional<int> parseDayStart(QStringView text);

// The same for the regular file at `path`, of at most StaffListMaxBytes; its failures and
// warnings name the file.
[[nodiscard]] StaffListResult readStaffFile(const QString &path,
                                            std::optional<StaffEncoding> encoding = {});

} // namespace quorvel
