/*
 * Walks the text once, gathering characters into a field, fields into a row and rows into the
 * result. A quote at the start of a field switches to an inner loop that takes commas and line
 * ends as data until the closing quote. Both paths pass line ends through the same helper, so line
 * numbers stay right after a field of several lines.
 */
#include "csvtext.h"

namespace quorvel {

namespace {

constexpr QChar Separator = u',';
constexpr QChar Quote = u'"';

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

CsvTextResult readCsvText(QStringView text)
{
    CsvTextResult result;
    CsvRow row;
    QString field;
    int line = 1;
    bool rowStarted = false;
    qsizetype at = 0;
    const auto endRow = [&] {
        row.fields << field;
        field.clear();
        // An empty line or a lone "" has one empty field and is dropped; a line holding just a
        // comma has two and is kept.
        const bool blank = row.fields.size() == 1 && row.fields.constFirst().isEmpty();
        if (!blank)
            result.rows.push_back(std::move(row));
        row = CsvRow();
        rowStarted = false;
    };
    // A line end: CR LF counts once.
    const auto skipLineEnd = [&] {
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n')
            ++at;
        ++at;
        ++line;
    };

    while (at < text.size()) {
        if (!rowStarted) {
            row.line = line;
            rowStarted = true;
        }
        const QChar c = text[at];
        // A quote after other characters is plain text, so ab"c stays as it is. Text after a
        // closing quote joins the field: "ab"c gives abc.
        if (c == Quote && field.isEmpty()) {
            const int quoteLine = line;
            ++at;
            for (;;) {
                if (at >= text.size()) {
                    result.rows.clear();
                    result.unclosedQuoteLine = quoteLine;
                    return result;
                }
                if (text[at] == Quote) {
                    if (at + 1 < text.size() && text[at + 1] == Quote) {
                        field += Quote;
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                if (isLineEnd(text[at])) {
                    field += u'\n';
                    skipLineEnd();
                    continue;
                }
                field += text[at++];
            }
        } else if (c == Separator) {
            row.fields << field;
            field.clear();
            ++at;
        } else if (isLineEnd(c)) {
            skipLineEnd();
            endRow();
        } else {
            field += c;
            ++at;
        }
    }
    // A last row without a line end is still open here; after a final line end rowStarted is
    // false, so no extra row appears.
    if (rowStarted)
        endRow();
    return result;
}

} // namespace quorvel
