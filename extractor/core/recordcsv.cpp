#include "recordcsv.h"

#include <QByteArrayList>

namespace quorvel {

namespace {

constexpr char Separator = ',';
constexpr char Quote = '"';
const QByteArray RowEnd = QByteArrayLiteral("\r\n");

bool startsAsFormula(const QString &text)
{
    return !text.isEmpty() && QStringView(u"=+-@").contains(text.front());
}

} // namespace

QByteArray csvField(const QString &text)
{
    QByteArray field = text.toUtf8();
    if (startsAsFormula(text))
        field.prepend('\'');
    if (field.contains(Separator) || field.contains(Quote) || field.contains('\r') ||
        field.contains('\n'))
        field = Quote + field.replace(Quote, QByteArrayLiteral("\"\"")) + Quote;
    return field;
}

QByteArray recordCsvHeader()
{
    return QByteArrayLiteral("dump,line,machine,id,datetime,date_exists") + RowEnd;
}

QByteArray recordCsvRow(const QString &dump, qint64 line, const RecordFields &fields)
{
    const QByteArrayList columns{
        csvField(dump),
        QByteArray::number(line),
        csvField(QString::fromLatin1(fields.machinePrefix)),
        csvField(QString::fromLatin1(fields.identifier)),
        fields.isoDateTime().toLatin1(),
        fields.dateExists() ? QByteArrayLiteral("yes") : QByteArrayLiteral("no"),
    };
    return columns.join(Separator) + RowEnd;
}

} // namespace quorvel
