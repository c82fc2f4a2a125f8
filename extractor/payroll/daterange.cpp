/*
 * Places record dates inside or outside a range, with one template behind both overloads so that
 * they judge alike, and reads strictly written dates.
 */
#include "daterange.h"

#include <records/recordfields.h>

namespace quorvel {

namespace {

template<typename Date> DatePlace placeOfDate(const Date &date, const DateRange &range)
{
    // Asked first, because contains() is also false for an invalid date, which would then count as
    // out of range.
    if (!date.dateExists())
        return DatePlace::NoSuchDate;
    return range.contains(QDate(date.year, date.month, date.day)) ? DatePlace::InRange
                                                                  : DatePlace::OutOfRange;
}

} // namespace

DatePlace placeOf(const RecordFields &fields, const DateRange &range)
{
    return placeOfDate(fields, range);
}

DatePlace placeOf(const RecordTime &time, const DateRange &range)
{
    return placeOfDate(time, range);
}

std::optional<QDate> parseIsoDate(QStringView text)
{
    constexpr qsizetype Length = 10; // 2026-03-31
    constexpr qsizetype FirstDash = 4;
    constexpr qsizetype SecondDash = 7;
    if (text.size() != Length)
        return std::nullopt;
    for (qsizetype i = 0; i < Length; ++i) {
        const bool dash = i == FirstDash || i == SecondDash;
        // Keeps out signs that toInt() would accept, as in 2026-+3-31.
        if (dash ? text[i] != u'-' : (text[i] < u'0' || text[i] > u'9'))
            return std::nullopt;
    }
    const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    // 2026-02-31 passes the character check and is turned away here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace quorvel
