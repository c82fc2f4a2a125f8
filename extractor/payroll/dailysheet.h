#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorvel {

class StaffList;
struct RecordFields;

// One punch of a good record whose date exists. Held as plain numbers, since a payroll month
// has hundreds of thousands of them to sort: the identifier (up to 8 characters) and the machine
// prefix (up to 4) are packed with their first character highest, so that they sort as texts.
struct Punch
{
    qint64 day = 0; // Julian day
    int second = 0; // of the day
    quint64 identifier = 0;
    quint32 machine = 0;

    static Punch of(QDate date, int second, QByteArrayView identifier, QByteArrayView machine);
    // The punch of a good record whose date exists.
    static Punch of(const RecordFields &fields);
    QDate date() const { return QDate::fromJulianDay(day); }
    QByteArray identifierText() const;
    QByteArray machineText() const;
};

struct DailySheetOptions
{
    // Two punches less than this many minutes apart are marked as a repeat.
    int repeatMinutes = 2;
    const StaffList *staff = nullptr; // names; identifiers not in it are marked
};

// One person's punches on one day.
struct DailyRow
{
    QDate date;
    QByteArray identifier;
    QByteArray machine;
    QString name;
    std::vector<int> seconds; // every punch of the day, in order
    QStringList flags;        // single, repeat, unknown-id, in this order
    QStringList more;         // the staff list's further columns

    int first() const { return seconds.front(); }
    int last() const { return seconds.back(); }
    int span() const { return last() - first(); }
    bool operator==(const DailyRow &) const = default;
};

// The attendance sheet of a payroll period: a row per identifier (and machine, where the punches
// came from several) per day, sorted by date, then identifier, then machine.
struct DailySheet
{
    bool withMachine = false; // the punches came from more than one machine
    QStringList moreHeadings; // of the staff list's further columns
    std::vector<DailyRow> rows;
};

inline constexpr char DailyFlagSingle[] = "single";
inline constexpr char DailyFlagRepeat[] = "repeat";
inline constexpr char DailyFlagUnknownId[] = "unknown-id";

[[nodiscard]] DailySheet buildDailySheet(std::vector<Punch> punches,
                                         const DailySheetOptions &options);

} // namespace quorvel
