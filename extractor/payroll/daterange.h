#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel {

struct RecordFields;
struct RecordTime;

// The days a payroll period covers, both ends inclusive; an end left out leaves that side open.
struct DateRange
{
    std::optional<QDate> from;
    std::optional<QDate> to;

    bool isLimited() const { return from || to; }
    bool operator==(const DateRange &) const = default;
    bool contains(QDate date) const
    {
        return date.isValid() && (!from || date >= *from) && (!to || date <= *to);
    }
};

// Where a record's date falls: a date the calendar lacks (31 February, a day 00) lies in no range.
enum class DatePlace : quint8 { InRange, OutOfRange, NoSuchDate };
[[nodiscard]] DatePlace placeOf(const RecordFields &fields, const DateRange &range);
[[nodiscard]] DatePlace placeOf(const RecordTime &time, const DateRange &range);

// A date written exactly as YYYY-MM-DD that exists; nullopt for anything else.
[[nodiscard]] std::optional<QDate> parseIsoDate(QStringView text);

} // namespace quorvel
