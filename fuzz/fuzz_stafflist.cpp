// The staff list reader on arbitrary files, and on one text saved in each encoding it reads.
// A list it reads holds every row after the headings, each member under its id with its fields
// trimmed; a list it refuses says why. UTF-8, UTF-8 after a byte-order mark and GB18030 give the
// same outcome for the same text (GB18030 only where its bytes are not UTF-8 as well, since UTF-8
// is taken first).

#include "fuzzcheck.h"

#include "csvtext.h"
#include "stafflist.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>

namespace {

using quorvel::StaffListResult;

constexpr QByteArrayView Utf8Mark = "\xEF\xBB\xBF";
constexpr qsizetype FixedColumns = 2; // id, name

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

// The outcome in words: the error, or the headings, the warnings and each row's member as
// looked up under the row's id, for comparing the outcomes of one text in two encodings.
QStringList outcome(const StaffListResult &result, const QString &text)
{
    if (!result.staff)
        return {QStringLiteral("error ") + result.error};
    QStringList words{result.staff->moreHeadings.join(u'|'), result.warnings.join(u'|')};
    const quorvel::CsvTextResult table = quorvel::readCsvText(text);
    for (const quorvel::CsvRow &row : table.rows) {
        const quorvel::StaffMember *member =
            result.staff->find(row.fields.constFirst().trimmed().toLatin1());
        words << (member ? QStringList(QStringList{member->name} + member->more).join(u'|')
                         : QStringLiteral("?"));
    }
    return words;
}

// What a list that was read holds, against the rows of its text.
void checkRead(const StaffListResult &result, const QString &text)
{
    FUZZ_CHECK(result.error.isEmpty());
    const quorvel::CsvTextResult table = quorvel::readCsvText(text);
    FUZZ_CHECK(table.error.isEmpty() && !table.rows.empty());
    const QStringList headings = table.rows.front().fields;
    FUZZ_CHECK(result.staff->moreHeadings == headings.mid(FixedColumns));
    FUZZ_CHECK(result.staff->size() == qsizetype(table.rows.size()) - 1);
    for (auto row = table.rows.begin() + 1; row != table.rows.end(); ++row) {
        FUZZ_CHECK(row->fields.size() <= headings.size());
        const quorvel::StaffMember *member =
            result.staff->find(row->fields.constFirst().trimmed().toLatin1());
        FUZZ_CHECK(member);
        FUZZ_CHECK(member->name == row->fields.value(1).trimmed());
        FUZZ_CHECK(member->more.size() == headings.size() - FixedColumns);
        for (qsizetype column = FixedColumns; column < headings.size(); ++column)
            FUZZ_CHECK(member->more[column - FixedColumns] == row->fields.value(column).trimmed());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The file as it is: read or refused with a reason, and what is read is what it says.
    const StaffListResult asGiven = quorvel::readStaffList(bytes);
    FUZZ_CHECK(asGiven.staff.has_value() == asGiven.error.isEmpty());
    if (asGiven.staff) {
        const std::optional<QString> text = quorvel::decodeSpreadsheetText(bytes);
        FUZZ_CHECK(text);
        checkRead(asGiven, *text);
    }

    // One text in each encoding. A leading byte-order mark would be taken for the file's own.
    QString text = QString::fromUtf8(bytes);
    while (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    const QByteArray utf8 = text.toUtf8();
    const QStringList expected = outcome(quorvel::readStaffList(utf8), text);
    FUZZ_CHECK(outcome(quorvel::readStaffList(Utf8Mark.toByteArray() + utf8), text) == expected);
    QStringEncoder chinese("GB18030", QStringEncoder::Flag::Stateless);
    if (chinese.isValid()) {
        const QByteArray gb18030 = chinese.encode(text);
        FUZZ_CHECK(!chinese.hasError());
        if (!isUtf8(gb18030))
            FUZZ_CHECK(outcome(quorvel::readStaffList(gb18030), text) == expected);
    }
    return 0;
}
