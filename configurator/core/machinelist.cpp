/*
 * Reads the text of machine numbers into a list. The text is split at commas and each item at its
 * hyphen, both ends go through parseByteText(), and a range is spelled out number by number. The
 * first item that breaks a rule ends the parse with refused(), whose fresh list carries the error
 * and none of the numbers gathered so far.
 */
#include "machinelist.h"

#include "inputfields.h"

#include <QRegularExpression>
#include <QSet>

namespace vardeck {

namespace {

constexpr QChar ItemSeparator = u',';
constexpr QChar RangeMark = u'-';

MachineList refused(const QString &error)
{
    MachineList list;
    list.error = error;
    return list;
}

} // namespace

MachineList parseMachineList(const QString &text)
{
    MachineList list;
    QSet<quint8> seen;
    const QStringList items = text.split(ItemSeparator);
    list.isList = items.size() > 1;
    for (const QString &item : items) {
        const QStringList ends = item.split(RangeMark);
        if (ends.size() > 2)
            return refused(QStringLiteral("\"%1\" is no number and no range A-B").arg(item));
        // A single number has one end, which serves as both: "45" runs from 45 to 45.
        const std::optional<quint8> first = parseByteText(ends.constFirst());
        const std::optional<quint8> last = parseByteText(ends.constLast());
        if (!first || !last)
            return refused(QStringLiteral("\"%1\": machine numbers are whole numbers from 0 to 255")
                               .arg(item.trimmed()));
        if (*first > *last)
            return refused(QStringLiteral("\"%1\": a range runs from the lower number up")
                               .arg(item.trimmed()));
        list.isList = list.isList || ends.size() == 2;
        // Counts in int: a quint8 would wrap from 255 to 0 and never pass a last of 255.
        for (int number = *first; number <= *last; ++number) {
            // Overlapping items count as naming twice: "1-5,3" is refused at 3.
            if (seen.contains(quint8(number)))
                return refused(QStringLiteral("machine number %1 is named twice").arg(number));
            seen.insert(quint8(number));
            list.numbers.append(quint8(number));
        }
    }
    return list;
}

bool isExactMachineList(const QString &text)
{
    // Checks the form alone: "9-1" matches here and is refused by parseMachineList().
    static const QRegularExpression form(QStringLiteral("^[0-9]+(-[0-9]+)?(,[0-9]+(-[0-9]+)?)*$"));
    return form.match(text).hasMatch();
}

} // namespace vardeck
