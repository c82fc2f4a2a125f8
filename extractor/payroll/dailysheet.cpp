#include "dailysheet.h"

#include "stafflist.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace quorvel {

namespace {

constexpr int SecondsPerMinute = 60;

bool sameRow(const Punch &a, const Punch &b)
{
    return a.date == b.date && a.identifier == b.identifier && a.machine == b.machine;
}

QStringList flagsOf(const DailyRow &row, int repeatSeconds, bool unknown)
{
    QStringList flags;
    if (row.seconds.size() == 1)
        flags << QString::fromLatin1(DailyFlagSingle);
    for (size_t i = 1; i < row.seconds.size(); ++i) {
        if (row.seconds[i] - row.seconds[i - 1] < repeatSeconds) {
            flags << QString::fromLatin1(DailyFlagRepeat);
            break;
        }
    }
    if (unknown)
        flags << QString::fromLatin1(DailyFlagUnknownId);
    return flags;
}

} // namespace

DailySheet buildDailySheet(std::vector<Punch> punches, const DailySheetOptions &options)
{
    std::stable_sort(punches.begin(), punches.end(), [](const Punch &a, const Punch &b) {
        return std::tie(a.date, a.identifier, a.machine, a.second) <
               std::tie(b.date, b.identifier, b.machine, b.second);
    });
    DailySheet sheet;
    std::set<QByteArray> machines;
    if (options.staff)
        sheet.moreHeadings = options.staff->moreHeadings;
    const int repeatSeconds = options.repeatMinutes * SecondsPerMinute;

    for (auto begin = punches.begin(); begin != punches.end();) {
        const auto end =
            std::find_if(begin, punches.end(), [&](const Punch &p) { return !sameRow(*begin, p); });
        DailyRow row;
        row.date = begin->date;
        row.identifier = begin->identifier;
        row.machine = begin->machine;
        for (auto punch = begin; punch != end; ++punch)
            row.seconds.push_back(punch->second);
        bool unknown = false;
        if (options.staff) {
            if (const StaffMember *member = options.staff->find(row.identifier)) {
                row.name = member->name;
                row.more = member->more;
            } else {
                unknown = true;
                row.more = QStringList(sheet.moreHeadings.size(), QString());
            }
        }
        row.flags = flagsOf(row, repeatSeconds, unknown);
        machines.insert(row.machine);
        sheet.rows.push_back(std::move(row));
        begin = end;
    }
    sheet.withMachine = machines.size() > 1;
    return sheet;
}

} // namespace quorvel
