/*
 * Turns a list of punches into attendance rows. Each punch is first moved to its working day, then
 * all are sorted, and each run with equal day, identifier and machine becomes one row. This order
 * matters: the move changes the day and the second, which are both sort keys, and the flags rely
 * on ascending seconds. The staff list, when given, adds names, further columns and personal day
 * starts.
 */
#include "dailysheet.h"

#include "stafflist.h"

#include <records/recordfields.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_map>

namespace quorvel {

namespace {

constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3600;
constexpr int BitsPerCharacter = 8;

bool sameRow(const Punch &a, const Punch &b)
{
    return a.day == b.day && a.identifier == b.identifier && a.machine == b.machine;
}

// Shorter texts are filled up with zero bytes on the right. In 32 bits "1" is 0x31000000, "10" is
// 0x31300000 and "2" is 0x32000000, so they sort in that order.
template<typename Word> Word packed(QByteArrayView text)
{
    constexpr qsizetype Room = sizeof(Word);
    Q_ASSERT(text.size() <= Room);
    Word word = 0;
    for (qsizetype i = 0; i < Room; ++i)
        word = Word(word << BitsPerCharacter) | (i < text.size() ? quint8(text[i]) : 0);
    return word;
}

template<typename Word> QByteArray unpacked(Word word)
{
    QByteArray text;
    for (int shift = int(sizeof(Word)) * BitsPerCharacter - BitsPerCharacter; shift >= 0;
         shift -= BitsPerCharacter) {
        const char c = char(word >> shift);
        // A zero byte is the filling from packed(), so the text ends here.
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

quint8 flagsOf(const DailyRow &row, int repeatSeconds, bool unknown)
{
    quint8 flags = 0;
    if (row.seconds.size() == 1)
        flags |= DailyFlagSingle;
    for (size_t i = 1; i < row.seconds.size(); ++i) {
        // Comparing neighbours is enough because the seconds ascend. With 2 repeat minutes,
        // punches 119 seconds apart are marked and those 120 apart are not.
        if (row.seconds[i] - row.seconds[i - 1] < repeatSeconds) {
            flags |= DailyFlagRepeat;
            break;
        }
    }
    if (unknown)
        flags |= DailyFlagUnknownId;
    // The last punch is the latest, so it alone decides whether the row runs past midnight.
    if (row.seconds.back() >= SecondsPerDay)
        flags |= DailyFlagOvernight;
    return flags;
}

// Moves the punches before their person's day start to the working day before. Day starts are
// looked up once per identifier, not once per punch.
void placeOnWorkingDays(std::vector<Punch> &punches, const DailySheetOptions &options)
{
    if (options.dayStart == 0 && !(options.staff && options.staff->hasDayStarts()))
        return;
    std::unordered_map<quint64, int> dayStarts;
    for (Punch &punch : punches) {
        // Inserts the general day start only for a new identifier, so the staff list is asked at
        // that identifier's first punch. A member's own day start, even 0, then replaces the
        // general one.
        auto [known, added] = dayStarts.try_emplace(punch.identifier, options.dayStart);
        if (added && options.staff) {
            const StaffMember *member = options.staff->find(punch.identifierText());
            if (member && member->dayStart)
                known->second = *member->dayStart;
        }
        // With a day start of 21600 (06:00), a punch at 7200 (02:00) becomes second 93600 of the
        // day before and so sorts after that day's evening punches.
        if (punch.second < known->second) {
            --punch.day;
            punch.second += SecondsPerDay;
        }
    }
}

} // namespace

Punch Punch::of(QDate date, int second, QByteArrayView identifier, QByteArrayView machine)
{
    return {date.toJulianDay(), second, packed<quint64>(identifier), packed<quint32>(machine)};
}

Punch Punch::of(const RecordFields &fields)
{
    return of(QDate(fields.year, fields.month, fields.day),
              fields.hour * SecondsPerHour + fields.minute * SecondsPerMinute +
                  fields.second.value_or(0),
              fields.identifier, fields.machinePrefix);
}

QByteArray Punch::identifierText() const
{
    return unpacked(identifier);
}

QByteArray Punch::machineText() const
{
    return unpacked(machine);
}

DailySheet buildDailySheet(std::vector<Punch> punches, const DailySheetOptions &options)
{
    placeOnWorkingDays(punches, options);
    std::sort(punches.begin(), punches.end(), [](const Punch &a, const Punch &b) {
        return std::tie(a.day, a.identifier, a.machine, a.second) <
               std::tie(b.day, b.identifier, b.machine, b.second);
    });
    DailySheet sheet;
    std::set<quint32> machines;
    if (options.staff)
        sheet.moreHeadings = options.staff->moreHeadings;
    const int repeatSeconds = options.repeatMinutes * SecondsPerMinute;

    for (auto begin = punches.begin(); begin != punches.end();) {
        // The search starts at begin, which matches itself, so each run holds at least one punch.
        // flagsOf() needs this, as it reads the last second without checking for an empty list.
        const auto end =
            std::find_if(begin, punches.end(), [&](const Punch &p) { return !sameRow(*begin, p); });
        DailyRow row;
        row.date = begin->date();
        row.identifier = begin->identifierText();
        row.machine = begin->machineText();
        for (auto punch = begin; punch != end; ++punch)
            row.seconds.push_back(punch->second);
        bool unknown = false;
        if (options.staff) {
            if (const StaffMember *member = options.staff->find(row.identifier)) {
                row.name = member->name;
                row.more = member->more;
            } else {
                unknown = true;
                // Blank entries keep the row of an unknown person as wide as the headings.
                row.more = QStringList(sheet.moreHeadings.size(), QString());
            }
        }
        row.flags = flagsOf(row, repeatSeconds, unknown);
        machines.insert(begin->machine);
        sheet.rows.push_back(std::move(row));
        begin = end;
    }
    sheet.withMachine = machines.size() > 1;
    return sheet;
}

} // namespace quorvel
