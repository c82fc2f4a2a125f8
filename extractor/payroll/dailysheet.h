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
    // When a working day begins, in seconds after midnight, for those whom the staff list gives
    // none: a punch before it belongs to the working day before, as a night shift's last punches
    // do.
    int dayStart = 0;
};

inline constexpr int SecondsPerDay = 86400;

// What a row is marked with, written in this order.
enum DailyFlag : quint8 {
    DailyFlagSingle = 1,    // one punch only
    DailyFlagRepeat = 2,    // two punches closer than the repeat minutes
    DailyFlagUnknownId = 4, // nobody in the staff list has the identifier
    DailyFlagOvernight = 8, // punches on the calendar day after the working day
};
inline constexpr DailyFlag DailyFlagsInOrder[] = {DailyFlagSingle, DailyFlagRepeat,
                                                  DailyFlagUnknownId, DailyFlagOvernight};

// One person's punches on one working day.
struct DailyRow
{
    QDate date; // the working day
    QByteArray identifier;
    QByteArray machine;
    QString name;
    // Every punch of the working day, in order, in seconds after the start of `date`: a punch
    // after midnight has SecondsPerDay and more.
    std::vector<int> seconds;
    quint8 flags = 0; // DailyFlag
    QStringList more; // the staff list's further columns

    static int clockTime(int second) { return second % SecondsPerDay; }
    int first() const { return clockTime(seconds.front()); }
    int last() const { return clockTime(seconds.back()); }
    int span() const { return seconds.back() - seconds.front(); }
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

[[nodiscard]] DailySheet buildDailySheet(std::vector<Punch> punches,
                                         const DailySheetOptions &options);

} // namespace quorvel
