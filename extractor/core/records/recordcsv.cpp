#include "records/recordcsv.h"

#include <array>
#include <cstring>

namespace quorvel {

namespace {

constexpr char Separator = ',';
constexpr char Quote = '"';
constexpr QByteArrayView RowEnd = "\r\n";
constexpr QByteArrayView FormulaStarts = "=+-@";
constexpr QByteArrayView QuotedCharacters = ",\"\r\n";
constexpr QByteArrayView Yes = "yes";
constexpr QByteArrayView No = "no";
constexpr qsizetype MaxNumberLength = 20;

constexpr std::array<bool, 256> charactersIn(QByteArrayView characters)
{
    std::array<bool, 256> table{};
    for (const char c : characters)
        table[quint8(c)] = true;
    return table;
}

constexpr std::array<bool, 256> IsFormulaStart = charactersIn(FormulaStarts);
constexpr std::array<bool, 256> IsQuoted = charactersIn(QuotedCharacters);

bool needsCare(QByteArrayView text)
{
    if (!text.isEmpty() && IsFormulaStart[quint8(text.front())])
        return true;
    for (const char c : text) {
        if (IsQuoted[quint8(c)])
            return true;
    }
    return false;
}

char *put(char *out, QByteArrayView text)
{
    std::memcpy(out, text.data(), size_t(text.size()));
    return out + text.size();
}

char *putNumber(char *out, qint64 value)
{
    char digits[MaxNumberLength];
    int count = 0;
    quint64 rest = quint64(value < 0 ? -value : value);
    do {
        digits[count++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *out++ = '-';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

} // namespace

QByteArray csvField(QByteArrayView utf8)
{
    QByteArray field = utf8.toByteArray();
    if (!field.isEmpty() && IsFormulaStart[quint8(field.front())])
        field.prepend('\'');
    for (const char c : QuotedCharacters) {
        if (field.contains(c))
            return Quote + field.replace(Quote, QByteArrayLiteral("\"\"")) + Quote;
    }
    return field;
}

QByteArray recordCsvHeader()
{
    return QByteArrayLiteral("dump,line,machine,id,datetime,date_exists\r\n");
}

void appendRecordCsvRow(QByteArray &rows, QByteArrayView dumpField, qint64 line,
                        const RecordFields &fields)
{
    // Records are plain digits as a rule; the odd one is made safe field by field.
    const QByteArray machine =
        needsCare(fields.machinePrefix) ? csvField(fields.machinePrefix) : QByteArray();
    const QByteArray identifier =
        needsCare(fields.identifier) ? csvField(fields.identifier) : QByteArray();
    const QByteArrayView machineField = machine.isNull() ? fields.machinePrefix : machine;
    const QByteArrayView identifierField = identifier.isNull() ? fields.identifier : identifier;

    // Written in place: a payroll CSV has millions of rows.
    const qsizetype start = rows.size();
    rows.resize(start + dumpField.size() + MaxNumberLength + machineField.size() +
                identifierField.size() + RecordFields::IsoDateTimeLength + Yes.size() +
                RowEnd.size() + 5);
    char *out = rows.data() + start;
    out = put(out, dumpField);
    *out++ = Separator;
    out = putNumber(out, line);
    *out++ = Separator;
    out = put(out, machineField);
    *out++ = Separator;
    out = put(out, identifierField);
    *out++ = Separator;
    out = fields.writeIsoDateTime(out);
    *out++ = Separator;
    out = put(out, fields.dateExists() ? Yes : No);
    out = put(out, RowEnd);
    rows.truncate(out - rows.data());
}

} // namespace quorvel
