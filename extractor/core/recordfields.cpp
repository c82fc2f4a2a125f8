#include "recordfields.h"

#include "errdata.h"
#include "outputkind.h"

#include <QDate>

namespace quorvel {

namespace {

// Where the fields start (0-based) and how long the prefix and identifier are.
struct Layout
{
    // The date starts right after both parts: at 2 + 6 = 8 for K340 and 3 + 8 = 11 for K560.
    qsizetype prefixLength;
    qsizetype identifierLength;
    bool hasSeconds;
};

constexpr Layout K340Layout{2, 6, false};
constexpr Layout K560Layout{3, 8, true};
constexpr int YearsPerCentury = 100;

int twoDigits(QByteArrayView text, qsizetype at)
{
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

} // namespace

bool RecordFields::dateExists() const
{
    return QDate::isValid(year, month, day);
}

QString RecordFields::isoDateTime() const
{
    QString text = QStringLiteral("%1-%2-%3T%4:%5")
                       .arg(year, 4, 10, QLatin1Char('0'))
                       .arg(month, 2, 10, QLatin1Char('0'))
                       .arg(day, 2, 10, QLatin1Char('0'))
                       .arg(hour, 2, 10, QLatin1Char('0'))
                       .arg(minute, 2, 10, QLatin1Char('0'));
    if (second)
        text += QStringLiteral(":%1").arg(*second, 2, 10, QLatin1Char('0'));
    return text;
}

std::optional<RecordFields> recordFields(QByteArrayView record, qint16 machineType, int century)
{
    if ((machineType != MachineTypeK340 && machineType != MachineTypeK560) ||
        isBadRecord(record, machineType))
        return std::nullopt;
    const Layout layout = machineType == MachineTypeK340 ? K340Layout : K560Layout;
    RecordFields fields;
    fields.machinePrefix = record.first(layout.prefixLength).toByteArray();
    fields.identifier = record.sliced(layout.prefixLength, layout.identifierLength).toByteArray();
    qsizetype at = layout.prefixLength + layout.identifierLength;
    const auto next = [&] {
        const int value = twoDigits(record, at);
        at += 2;
        return value;
    };
    fields.year = century * YearsPerCentury + next();
    fields.month = next();
    fields.day = next();
    fields.hour = next();
    fields.minute = next();
    if (layout.hasSeconds)
        fields.second = next();
    return fields;
}

} // namespace quorvel
