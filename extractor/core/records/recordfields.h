#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quorvel {

// The fields of a good record of a terminal kind, at their fixed places:
// K340 (20 characters): machine prefix 1-2, identifying digits 3-8, yy mm dd hh mi 9-18, AA.
// K560 (23 characters): machine prefix 1-3, identifying characters 4-11, yy mm dd hh mi ss 12-23.
// The texts are views into the record, valid as long as it is.
struct RecordFields
{
    QByteArrayView machinePrefix;
    QByteArrayView identifier;
    int year = 0; // the two-digit year with the century put in front
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    std::optional<int> second; // K560 only

    // Whether the date exists in the calendar: the record check lets a 31st of February (and,
    // in K560, a day 00) through.
    [[nodiscard]] bool dateExists() const;
    // ISO 8601: 2006-08-31T12:00, or 2006-08-31T12:00:59 where the record has seconds.
    [[nodiscard]] QByteArray isoDateTime() const;
    // The same written at `out`, which has room for IsoDateTimeLength characters; returns the
    // end of what was written.
    char *writeIsoDateTime(char *out) const;
    static constexpr qsizetype IsoDateTimeLength = 19; // 2006-08-31T12:00:59
};

// What the fields of a record say besides their texts, in eight bytes: for keeping what was read
// of many records apart from them. Put back together with a copy of the record's text by
// recordFieldsOf(), since the texts lie at fixed places.
struct RecordTime
{
    qint16 year = 0; // the century put in front, as in RecordFields
    qint8 month = 0;
    qint8 day = 0;
    qint8 hour = 0;
    qint8 minute = 0;
    qint8 second = -1; // none

    [[nodiscard]] bool dateExists() const;
};

// The fields of `record`, which has passed the record check for `machineType` (0 K340, 1 K560),
// its two-digit year read as century * 100 + yy. nullopt for any other record.
[[nodiscard]] std::optional<RecordFields> recordFields(QByteArrayView record, qint16 machineType,
                                                       int century);
// The same without the texts, read as recordFields() reads them.
[[nodiscard]] std::optional<RecordTime> recordTime(QByteArrayView record, qint16 machineType,
                                                   int century);
// The fields of `record`, which recordTime() read as `time`, or of a copy of it.
[[nodiscard]] RecordFields recordFieldsOf(QByteArrayView record, qint16 machineType,
                                          RecordTime time);

} // namespace quorvel
