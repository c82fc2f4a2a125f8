/*
 * Converts typed text to bytes and back; parseByteText refuses bad input, while serialNumberBytes
 * makes three bytes of whatever it is given.
 */
#include "inputfields.h"

namespace vardeck {

std::optional<quint8> parseByteText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Tested after each digit, so a long text cannot overflow `value`: "256" stops at its
        // third digit, while "007" gives 7.
        if (value > 255)
            return std::nullopt;
    }
    return static_cast<quint8>(value);
}

static int hexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

std::array<quint8, 3> serialNumberBytes(const QString &text)
{
    std::array<quint8, 3> bytes{};
    for (int k = 0; k < 3; ++k) {
        int value = 0;
        // Past the end of the text mid() is empty, so missing pairs give 0: "12G4" becomes 12 00
        // 00.
        for (const QChar c : text.mid(2 * k, 2)) {
            if (c == u' ')
                continue;
            const int digit = hexDigitValue(c);
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        bytes[k] = static_cast<quint8>(value);
    }
    return bytes;
}

QString serialNumberText(const std::array<quint8, 3> &bytes)
{
    QString text;
    for (const quint8 b : bytes)
        text += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

} // namespace vardeck
