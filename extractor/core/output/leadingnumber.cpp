#include "output/leadingnumber.h"

#include <algorithm>

namespace quorvel {

namespace {

// From 10^8 on, a power of ten is a multiple of 256 and ends in at least three zeros.
constexpr qint64 MaxExponent = 8;
// Below -(digits + 3) the value is under 0.001, which rounds to 0 and keeps the last three
// characters of its decimal form.
constexpr qint64 ExtraFractionZeros = 3;
// Exponent digits beyond this bound cannot change anything after clamping.
constexpr qint64 ExponentSaturation = qint64(1) << 40;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

DecimalNumber leadingNumber(QStringView text)
{
    DecimalNumber number;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && isBlank(text[i]))
        ++i;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) {
        number.negative = text[i] == u'-';
        ++i;
    }

    QByteArray mantissa;
    qint64 fractionDigits = 0;
    bool seenPoint = false;
    for (; i < size; ++i) {
        if (isDigit(text[i])) {
            mantissa.append(char(text[i].unicode()));
            if (seenPoint)
                ++fractionDigits;
        } else if (text[i] == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (mantissa.isEmpty())
        return {};

    qint64 exponent = 0;
    if (i < size && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < size && (text[j] == u'+' || text[j] == u'-')) {
            negativeExponent = text[j] == u'-';
            ++j;
        }
        qint64 value = 0;
        const qsizetype firstDigit = j;
        for (; j < size && isDigit(text[j]); ++j)
            value = std::min(value * 10 + (text[j].unicode() - u'0'), ExponentSaturation);
        if (j > firstDigit)
            exponent = negativeExponent ? -value : value;
    }
    exponent -= fractionDigits;

    qsizetype begin = 0;
    while (begin < mantissa.size() && mantissa[begin] == '0')
        ++begin;
    qsizetype end = mantissa.size();
    while (end > begin && mantissa[end - 1] == '0') {
        --end;
        ++exponent;
    }
    if (begin == end) {
        number.digits.clear();
        number.exponent = 0;
        return number;
    }
    number.digits = mantissa.mid(begin, end - begin);
    number.exponent =
        std::clamp(exponent, -(qint64(number.digits.size()) + ExtraFractionZeros), MaxExponent);
    return number;
}

quint8 roundedLowByte(const DecimalNumber &number)
{
    const qsizetype count = number.digits.size();
    const qint64 exponent = number.exponent;
    // Digits before the decimal point; the rest (and any zeros between point and digits) are
    // the fraction.
    const qsizetype integerDigits = qsizetype(std::clamp<qint64>(count + exponent, 0, count));

    unsigned low = 0;
    for (qsizetype i = 0; i < integerDigits; ++i)
        low = (low * 10 + unsigned(number.digits[i] - '0')) & 0xFF;
    for (qint64 i = 0; i < exponent; ++i)
        low = (low * 10) & 0xFF;

    if (integerDigits < count) {
        const bool zerosAfterPoint = count + exponent < 0;
        const int firstFraction = zerosAfterPoint ? 0 : number.digits[integerDigits] - '0';
        // The digits end in a non-zero one, so any digit after the first makes it above half.
        const bool moreFraction = integerDigits < count - 1;
        if (firstFraction > 5 || (firstFraction == 5 && (moreFraction || (low & 1))))
            low = (low + 1) & 0xFF;
    }
    if (number.negative)
        low = (0x100 - low) & 0xFF;
    return quint8(low);
}

QByteArray plainDecimal(const DecimalNumber &number)
{
    if (number.digits.isEmpty())
        return QByteArrayLiteral("0");
    const qsizetype count = number.digits.size();
    const qint64 exponent = number.exponent;
    QByteArray text;
    if (number.negative)
        text.append('-');
    if (exponent >= 0) {
        text.append(number.digits);
        text.append(qsizetype(exponent), '0');
    } else if (count + exponent > 0) {
        const qsizetype integerDigits = qsizetype(count + exponent);
        text.append(number.digits.left(integerDigits));
        text.append('.');
        text.append(number.digits.mid(integerDigits));
    } else {
        text.append("0.");
        text.append(qsizetype(-exponent - count), '0');
        text.append(number.digits);
    }
    return text;
}

} // namespace quorvel
