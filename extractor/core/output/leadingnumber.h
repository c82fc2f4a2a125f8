#pragma once

#include <QByteArray>
#include <QStringView>

namespace quorvel {

// A number as written in decimal, kept exactly: (negative ? -1 : 1) × digits × 10^exponent, with
// digits free of leading and trailing zeros (empty for zero). The exponent is clamped to a
// range that changes neither the low byte of the rounded value nor the last three characters of
// its decimal form.
struct DecimalNumber
{
    bool negative = false;
    QByteArray digits;
    qint64 exponent = 0;
};

// The leading numeric part of a text: leading blanks and tabs, an optional sign, digits with an
// optional decimal point (at least one digit), an optional exponent; 0 when there is none.
DecimalNumber leadingNumber(QStringView text);

// The value rounded to a whole number (halves to the even one), as its two's complement low byte.
quint8 roundedLowByte(const DecimalNumber &number);

// The value in plain decimal: no exponent, no leading or trailing zeros beyond a single "0"
// before the point, and a minus sign when it is below zero.
QByteArray plainDecimal(const DecimalNumber &number);

} // namespace quorvel
