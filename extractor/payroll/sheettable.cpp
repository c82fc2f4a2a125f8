/*
 * Turns cell values into text according to their column's kind. cellText() deals with null and
 * string cells first and then chooses by kind; clock times, alone or within a date and time, go
 * through appendTimeText().
 */
#include "sheettable.h"

#include <QDateTime>

namespace quorvel {

namespace {

constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3600;

// Formed by hand: a month's daily sheet has over a million of these.
void appendTwoDigits(QString &text, int value)
{
    // The remainders keep the text at two digits: 123 gives 23.
    text += QChar(u'0' + value / 10 % 10);
    text += QChar(u'0' + value % 10);
}

QString twoDigits(int value)
{
    QString text;
    appendTwoDigits(text, value);
    return text;
}

QString timeText(int seconds, bool withSeconds)
{
    QString text;
    text.reserve(8);
    appendTimeText(text, seconds, withSeconds);
    return text;
}

} // namespace

void appendTimeText(QString &text, int seconds, bool withSeconds)
{
    // Formed apart and appended once: a month's daily sheet has a million of these.
    const auto digit = [](int value) { return char16_t(u'0' + value); };
    // For example, 32709 seconds are 9 hours, 5 minutes and 9 seconds: 09:05:09, or 09:05 without
    // seconds. Hours keep their last two digits only, so 100 hours would show as 00.
    const int hours = seconds / SecondsPerHour;
    const int minutes = seconds % SecondsPerHour / SecondsPerMinute;
    const int secondsLeft = seconds % SecondsPerMinute;
    const char16_t time[] = {digit(hours / 10 % 10),       digit(hours % 10),      u':',
                             digit(minutes / 10 % 10),     digit(minutes % 10),    u':',
                             digit(secondsLeft / 10 % 10), digit(secondsLeft % 10)};
    constexpr qsizetype WithoutSeconds = 5; // HH:MM
    text.append(QStringView(time, withSeconds ? qsizetype(std::size(time)) : WithoutSeconds));
}

QString cellText(const SheetColumn &column, const QVariant &cell)
{
    if (cell.isNull())
        return {};
    // Comes before the choice by kind, so that a column of dates can also hold plain text, such as
    // a date that does not exist, which a conversion would lose.
    if (cell.typeId() == QMetaType::QString)
        return cell.toString();
    switch (column.kind) {
    case CellKind::Text:
    case CellKind::Number:
        return cell.toString();
    case CellKind::Date:
        return cell.toDate().toString(Qt::ISODate);
    case CellKind::Time:
        return timeText(cell.toInt(), column.withSeconds);
    case CellKind::Duration: {
        // Whole minutes, hours without a leading zero: 9:05.
        const int seconds = cell.toInt();
        // Seconds left over are dropped, not rounded: 32759 is 9:05 still. Hours are not cut to
        // two digits here, so 360000 gives 100:00.
        return QString::number(seconds / SecondsPerHour) + u':' +
               twoDigits(seconds % SecondsPerHour / SecondsPerMinute);
    }
    case CellKind::DateTime: {
        const QDateTime at = cell.toDateTime();
        // Milliseconds since midnight become whole seconds, any fraction dropped.
        return at.date().toString(Qt::ISODate) + u'T' +
               timeText(at.time().msecsSinceStartOfDay() / 1000, column.withSeconds);
    }
    }
    return {};
}

} // namespace quorvel
