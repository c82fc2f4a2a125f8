// The staff list reader on arbitrary files, and on one text saved in each encoding it reads.
// A list it reads holds every row after the headings, each member under its id with its fields
// trimmed; a list it refuses says why. UTF-8, UTF-8 after a byte-order mark and GB18030 give the
// same list for the same text when each is read as told, and a list read without being told
// its encoding reads as a reading told the encoding it chose.

#include "fuzzcheck.h"

#include "csvtext.h"
#include "stafflist.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>

namespace {

using quorvel::StaffEncoding;
using quorvel::StaffListResult;

constexpr QByteArrayView Utf8Mark = "\xEF\xBB\xBF";
constexpr qsizetype FixedColumns = 2; // id, name
constexpr QStringView DayStartHeading = u"day_start";

// The text of `bytes` in `encoding`, as the reader decodes it; none where it is not that text.
std::optional<QString> decoded(QByteArrayView bytes, StaffEncoding encoding)
{
    if (encoding == StaffEncoding::Utf8 && bytes.startsWith(Utf8Mark))
        bytes = bytes.sliced(Utf8Mark.size());
    QStringDecoder decoder(encoding == StaffEncoding::Utf8 ? "UTF-8" : "GB18030",
                           QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isDayStartHeading(const QString &heading)
{
    return heading.trimmed().compare(DayStartHeading, Qt::CaseInsensitive) == 0;
}

// The outcome in words: the error, or the headings, the number of warnings and each row's
// member as looked up under the row's id, for comparing the outcomes of one text read in two
// encodings (a warning may name the encoding, so only their number is compared).
QStringList outcome(const StaffListResult &result, const QString &text)
{
    if (!result.staff)
        return {QStringLiteral("error ") + describe(*result.failure, quorvel::Wording::Window)};
    QStringList words{result.staff->moreHeadings.join(u'|'),
                      QString::number(result.warnings.size())};
    const quorvel::CsvTextResult table = quorvel::readCsvText(text);
    for (const quorvel::CsvRow &row : table.rows) {
        const quorvel::StaffMember *member =
            result.staff->find(row.fields.constFirst().trimmed().toLatin1());
        words << (member ? QStringList(QStringList{member->name} + member->more).join(u'|') +
                               QString::number(member->dayStart.value_or(-1))
                         : QStringLiteral("?"));
    }
    return words;
}

// What a list that was read holds, against the rows of its text.
void checkRead(const StaffListResult &result, const QString &text)
{
    FUZZ_CHECK(!result.failure);
    const quorvel::CsvTextResult table = quorvel::readCsvText(text);
    FUZZ_CHECK(table.unclosedQuoteLine == 0 && !table.rows.empty());
    const QStringList headings = table.rows.front().fields;
    qsizetype dayStartColumn = -1;
    QStringList moreHeadings;
    for (qsizetype column = FixedColumns; column < headings.size(); ++column) {
        if (dayStartColumn < 0 && isDayStartHeading(headings[column]))
            dayStartColumn = column;
        else
            moreHeadings << headings[column];
    }
    FUZZ_CHECK(result.staff->moreHeadings == moreHeadings);
    FUZZ_CHECK(result.staff->size() == qsizetype(table.rows.size()) - 1);
    for (auto row = table.rows.begin() + 1; row != table.rows.end(); ++row) {
        FUZZ_CHECK(row->fields.size() <= headings.size());
        const quorvel::StaffMember *member =
            result.staff->find(row->fields.constFirst().trimmed().toLatin1());
        FUZZ_CHECK(member);
        FUZZ_CHECK(member->name == row->fields.value(1).trimmed());
        FUZZ_CHECK(member->more.size() == moreHeadings.size());
        qsizetype more = 0;
        for (qsizetype column = FixedColumns; column < headings.size(); ++column) {
            const QString field = row->fields.value(column).trimmed();
            if (column == dayStartColumn)
                FUZZ_CHECK(member->dayStart ==
                           (field.isEmpty() ? std::nullopt : quorvel::parseDayStart(field)));
            else
                FUZZ_CHECK(member->more[more++] == field);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The file as it is: read or refused with a reason, and what is read is what it says in the
    // encoding it was read in, exactly as a reading told that encoding gives it.
    const StaffListResult asGiven = quorvel::readStaffList(bytes);
    FUZZ_CHECK(asGiven.staff.has_value() != asGiven.failure.has_value());
    if (asGiven.staff) {
        const std::optional<QString> text = decoded(bytes, asGiven.encoding);
        FUZZ_CHECK(text);
        checkRead(asGiven, *text);
        const StaffListResult told = quorvel::readStaffList(bytes, asGiven.encoding);
        FUZZ_CHECK(outcome(told, *text) == outcome(asGiven, *text));
        FUZZ_CHECK(told.warnings == asGiven.warnings);
    }

    // One text in each encoding, each read as told: the same list. A leading byte-order mark
    // would be taken for the file's own.
    QString text = QString::fromUtf8(bytes);
    while (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    const QByteArray utf8 = text.toUtf8();
    const QStringList expected = outcome(quorvel::readStaffList(utf8, StaffEncoding::Utf8), text);
    FUZZ_CHECK(outcome(quorvel::readStaffList(Utf8Mark.toByteArray() + utf8), text) == expected);
    QStringEncoder chinese("GB18030", QStringEncoder::Flag::Stateless);
    if (chinese.isValid()) {
        const QByteArray gb18030 = chinese.encode(text);
        FUZZ_CHECK(!chinese.hasError());
        FUZZ_CHECK(outcome(quorvel::readStaffList(gb18030, StaffEncoding::Gb18030), text) ==
                   expected);
    }
    return 0;
}
