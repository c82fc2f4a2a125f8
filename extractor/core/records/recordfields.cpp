#include "records/recordfields.h"

#include "output/outputkind.h"
#include "records/errdata.h"

#include <QDate>

namespace quorvel {

namespace {

// Where the fields start (0-based) and how long the prefix and identifier are.
struct Layout
{
    qsizetype prefixLength;
    qsizetype identifierLength;
    bool hasSeconds;
};

constexpr Layout K340Layout{2, 6, false};
constexpr Layout K560Layout{3, 8, true};
constexpr int YearsPerCentury = 100;

const Layout &layoutOf(qint16 machineType)
{
    return machineType == MachineTypeK340 ? K340Layout : K560Layout;
}

int twoDigits(QByteArrayView text, qsizetype at)
{
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

} // namespace

bool RecordFields::dateExists() const
{
    return QDate::isValid(year, month, day);
}

bool RecordTime::dateExists() const
{
    return QDate::isValid(year, month, day);
}

QByteArray RecordFields::isoDateTime() const
{
    QByteArray text(IsoDateTimeLength, Qt::Uninitialized);
    text.truncate(writeIsoDateTime(text.data()) - text.data());
    return text;
}

// Written by hand: a payroll CSV has millions of these, and QString::arg() costs several times
// as much.
char *RecordFields::writeIsoDateTime(char *out) const
{
    const auto digits = [&out](int value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            out[i] = char('0' + value % 10);
            value /= 10;
        }
        out += count;
    };
    const auto mark = [&out](char c) { *out++ = c; };
    digits(year, 4);
    mark('-');
    digits(month, 2);
    mark('-');
    digits(day, 2);
    mark('T');
    digits(hour, 2);
    mark(':');
    digits(minute, 2);
    if (second) {
        mark(':');
        digits(*second, 2);
    }
    return out;
}

std::optional<RecordTime> recordTime(QByteArrayView record, qint16 machineType, int century)
{
    if ((machineType != MachineTypeK340 && machineType != MachineTypeK560) ||
        isBadRecord(record, machineType))
        return std::nullopt;
    const Layout &layout = layoutOf(machineType);
    qsizetype at = layout.prefixLength + layout.identifierLength;
    const auto next = [&] {
        const auto value = qint8(twoDigits(record, at));
        at += 2;
        return value;
    };
    RecordTime time;
    time.year = qint16(century * YearsPerCentury + next());
    time.month = next();
    time.day = next();
    time.hour = next();
    time.minute = next();
    if (layout.hasSeconds)
        time.second = next();
    return time;
}

std::optional<RecordFields> recordFields(QByteArrayView record, qint16 machineType, int century)
{
    const std::optional<RecordTime> time = recordTime(record, machineType, century);
    if (!time)
        return std::nullopt;
    return recordFieldsOf(record, machineType, *time);
}

RecordFields recordFieldsOf(QByteArrayView record, qint16 machineType, RecordTime time)
{
    const Layout &layout = layoutOf(machineType);
    RecordFields fields;
    fields.machinePrefix = record.first(layout.prefixLength);
    fields.identifier = record.sliced(layout.prefixLength, layout.identifierLength);
    fields.year = time.year;
    fields.month = time.month;
    fields.day = time.day;
    fields.hour = time.hour;
    fields.minute = time.minute;
    if (time.second >= 0)
        fields.second = time.second;
    return fields;
}

} // namespace quorvel
