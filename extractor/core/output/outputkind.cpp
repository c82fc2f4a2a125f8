#include "output/outputkind.h"

#include "output/leadingnumber.h"

namespace quorvel {

namespace {

constexpr int K340RecordLength = 16;
constexpr int K560RecordLength = 20;
constexpr qsizetype K340PrefixLength = 2;
constexpr qsizetype K560PrefixLength = 3;
constexpr qsizetype ListingNumberLength = 5;

QByteArray lastCharacters(const QByteArray &text, qsizetype count, char pad)
{
    return (QByteArray(count, pad) + text).right(count);
}

} // namespace

KindSettings kindSettings(OutputKind kind)
{
    switch (kind) {
    case OutputKind::K340:
        return {kind, MachineTypeK340, "K340Hex_", K340RecordLength, "AA", "AA"};
    case OutputKind::K560:
        return {kind, MachineTypeK560, "K560Hex_", K560RecordLength, "FF99", {}};
    case OutputKind::StandardData:
        break;
    }
    return {OutputKind::StandardData, MachineTypeNone, {}, 0, {}, {}};
}

QByteArray machinePrefix(OutputKind kind, const QString &machineText)
{
    switch (kind) {
    case OutputKind::K340: {
        const quint8 low = roundedLowByte(leadingNumber(machineText));
        return QByteArray::number(low, 16).toUpper().rightJustified(K340PrefixLength, '0');
    }
    case OutputKind::K560:
        return lastCharacters(plainDecimal(leadingNumber(machineText)), K560PrefixLength, '0');
    case OutputKind::StandardData:
        break;
    }
    return {};
}

QString listingNumber(qint64 line)
{
    return QString::fromLatin1(lastCharacters(QByteArray::number(line), ListingNumberLength, '0'));
}

QString intermediateFileName(const KindSettings &settings, const QTime &time)
{
    return QString::fromLatin1(settings.filePrefix) + time.toString(u"hhmmss") +
           QStringLiteral(".txt");
}

QString recordFileName(const KindSettings &settings)
{
    return QString::fromLatin1(settings.filePrefix) + QStringLiteral("End.txt");
}

} // namespace quorvel
