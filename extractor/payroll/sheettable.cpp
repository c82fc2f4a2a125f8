#include "sheettable.h"

#include <QDateTime>

namespace quorvel {

namespace {

constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3600;

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString timeText(int seconds, bool withSeconds)
{
    QString text = twoDigits(seconds / SecondsPerHour) + u':' +
                   twoDigits(seconds % SecondsPerHour / SecondsPerMinute);
    if (withSeconds)
        text += u':' + twoDigits(seconds % SecondsPerMinute);
    return text;
}

} // namespace

QString cellText(const SheetColumn &column, const QVariant &cell)
{
    if (cell.isNull())
        return {};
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
        return QString::number(seconds / SecondsPerHour) + u':' +
               twoDigits(seconds % SecondsPerHour / SecondsPerMinute);
    }
    case CellKind::DateTime: {
        const QDateTime at = cell.toDateTime();
        return at.date().toString(Qt::ISODate) + u'T' +
               timeText(at.time().msecsSinceStartOfDay() / 1000, column.withSeconds);
    }
    }
    return {};
}

} // namespace quorvel
