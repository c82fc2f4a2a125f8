/*
 * Checks command-line text strictly, giving the caller a result or an error text instead of a
 * guess. The number and hex checks judge one value by its characters, sharing the ASCII digit
 * test. The other two look at the whole line: one queries a parser that must already have parsed
 * it, the other walks the raw arguments.
 */
#include "commandlinevalues.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>

namespace attendance {

namespace {

// More digits than this could pass the range of a 64-bit number.
constexpr qsizetype MaxWholeNumberDigits = 18;
constexpr int DecimalBase = 10;

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept other scripts' digits, which exactWholeNumber's subtraction
    // of '0' would turn into wrong values.
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

std::optional<qint64> exactWholeNumber(QStringView text, qint64 lowest, qint64 highest)
{
    // all_of is true for an empty range, so empty text needs its own refusal.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), isAsciiDigit))
        return std::nullopt;
    // Leading zeros say nothing about the size.
    while (text.size() > 1 && text.front() == u'0')
        text = text.sliced(1);
    if (text.size() > MaxWholeNumberDigits)
        return std::nullopt;
    qint64 value = 0;
    // At most 18 digits remain, so this cannot overflow; "042" arrives as "42" and gives 4, then
    // 42.
    for (const QChar c : text)
        value = value * DecimalBase + (c.unicode() - u'0');
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

bool isExactHexDigits(QStringView text, qsizetype count)
{
    return text.size() == count && std::all_of(text.begin(), text.end(), isHexDigit);
}

QString repeatedOptionError(const QCommandLineParser &parser,
                            const QList<const QCommandLineOption *> &options)
{
    for (const QCommandLineOption *option : options) {
        const QStringList values = parser.values(*option);
        if (values.size() > 1)
            return QStringLiteral("--%1 is given %2 times (\"%3\"); give it once")
                .arg(option->names().constLast())
                .arg(values.size())
                .arg(values.join(QStringLiteral("\", \"")));
    }
    return {};
}

std::optional<QString> negativeNumberArgument(const QStringList &arguments)
{
    // The first argument is the program; after "--" nothing is an option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--")
            break;
        // A lone "-" is passed over; "-5" and "-.5" match, even as an option's separate value.
        if (argument.size() > 1 && argument.front() == u'-' &&
            (isAsciiDigit(argument.at(1)) || argument.at(1) == u'.'))
            return argument;
    }
    return std::nullopt;
}

} // namespace attendance
