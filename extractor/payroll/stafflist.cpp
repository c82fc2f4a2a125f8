/*
 * Turns the bytes of a staff CSV into a StaffList, or into the failure that refuses it. The bytes
 * are decoded and parsed into one Reading for each encoding that is tried, and a tally of how the
 * names look settles the choice where two encodings both decode. The chosen reading is then
 * checked from the table as a whole through the heading row to the single rows, and the first
 * failure ends the work, so a partly filled list is not handed out. Adding and looking up share
 * one normalised form of the identifier.
 */
#include "stafflist.h"

#include "csvtext.h"
#include "regularfile.h"

#include <QStringDecoder>

#include <tuple>

namespace quorvel {

namespace {

constexpr QByteArrayView Utf8Mark = "\xEF\xBB\xBF";
constexpr qsizetype FixedColumns = 2; // id, name
constexpr QStringView DayStartHeading = u"day_start";
constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3600;
constexpr int HoursPerDay = 24;

bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

std::optional<QString> decodeAll(QStringDecoder &decoder, QByteArrayView bytes)
{
    // The decoder returns a lazy object, and the conversion runs when it becomes a QString.
    // hasError() tells nothing about these bytes before that, so the order of these lines matters.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> decoded(QByteArrayView bytes, StaffEncoding encoding)
{
    if (encoding == StaffEncoding::Utf8) {
        // Stateless makes a character cut off at the end of the bytes an error, where a decoder
        // that keeps state would wait for the rest.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return decodeAll(utf8, bytes.startsWith(Utf8Mark) ? bytes.sliced(Utf8Mark.size()) : bytes);
    }
    // Qt finds this encoding by name and not every build has it. Without it the result is the same
    // as for bytes that do not decode, so an unmarked file can then be read as UTF-8 alone.
    QStringDecoder chinese("GB18030", QStringDecoder::Flag::Stateless);
    if (!chinese.isValid())
        return std::nullopt;
    return decodeAll(chinese, bytes);
}

bool isIdeograph(char32_t c)
{
    // The last range lies beyond 16 bits, so callers must pass whole code points and not the
    // halves of a surrogate pair.
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool isNameDot(char32_t c)
{
    return c == U'\u00B7' || c == U'\u30FB' || c == U'\u2027';
}

// What a name is written with: Chinese characters, the dots between the parts of a
// transliterated name, 〇, and Latin letters, digits and punctuation.
bool isNameCharacter(char32_t c)
{
    constexpr char32_t FirstPrintable = 0x20;
    constexpr char32_t LastAscii = 0x7E;
    if ((c >= FirstPrintable && c <= LastAscii) || isIdeograph(c))
        return true;
    if (isNameDot(c) || c == U'\u3007')
        return true;
    // Admits accented letters such as é, which lie beyond ASCII, while a Cyrillic or Greek letter
    // makes the name look wrong.
    return QChar::isLetter(c) && QChar::script(c) == QChar::Script_Latin;
}

// How a reading shows the names: how many are Chinese text (ideographs and the dots between the
// parts of a transliterated name alone), how many hold characters no name is written with, and
// the line of the first of those.
struct NameCheck
{
    qsizetype chinese = 0;
    qsizetype wrong = 0;
    int firstWrongLine = 0;
};

// Starts at row 1 because row 0 is taken for the heading. A name adds to one tally at most: 张三
// counts as Chinese, one with a Cyrillic letter as wrong, while "Li Wei" or a missing name counts
// as neither.
NameCheck checkNames(const CsvTextResult &table)
{
    NameCheck check;
    for (size_t row = 1; row < table.rows.size(); ++row) {
        const QString name = table.rows[row].fields.value(1).trimmed();
        bool chinese = !name.isEmpty();
        bool wrong = false;
        for (const char32_t c : name.toUcs4()) {
            chinese = chinese && (isIdeograph(c) || isNameDot(c) || c == U'\u3007');
            wrong = wrong || !isNameCharacter(c);
        }
        if (wrong) {
            if (check.wrong++ == 0)
                check.firstWrongLine = table.rows[row].line;
        } else if (chinese) {
            ++check.chinese;
        }
    }
    return check;
}

// One way of reading the file, kept with its parsed table so that the encoding chosen need not be
// parsed again.
struct Reading
{
    StaffEncoding encoding;
    CsvTextResult table;
    NameCheck names;
};

// Empty only when the bytes do not decode. A quote left open stays recorded in the table, for
// likelier() to weigh and readStaffList() to report.
std::optional<Reading> readingIn(QByteArrayView bytes, StaffEncoding encoding)
{
    const std::optional<QString> text = decoded(bytes, encoding);
    if (!text)
        return std::nullopt;
    Reading reading{encoding, readCsvText(*text), {}};
    reading.names = checkNames(reading.table);
    return reading;
}

// Which of two readings of a file without a mark is meant: the one whose names are Chinese
// text, else the one with fewer names that look wrong, else UTF-8.
Reading likelier(Reading utf8, Reading gb18030)
{
    // Tuples compare from left to right: a table without an open quote wins first, then more
    // Chinese names, then fewer wrong ones, negated so that fewer ranks higher. (true, 3, 0) beats
    // (true, 0, -2). A file of plain ASCII ranks equal in both, and the strict comparison below
    // leaves it to UTF-8.
    const auto rank = [](const Reading &reading) {
        const bool parsed = reading.table.unclosedQuoteLine == 0;
        return std::tuple(parsed, reading.names.chinese, -reading.names.wrong);
    };
    return rank(gb18030) > rank(utf8) ? std::move(gb18030) : std::move(utf8);
}

} // namespace

QString encodingName(StaffEncoding encoding)
{
    return encoding == StaffEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("GB18030");
}

std::optional<int> parseDayStart(QStringView text)
{
    // The length is tested first, as the indexing and slicing after it need all five characters.
    // 8:05 is refused for its missing zero.
    if (text.size() != 5 || text[2] != u':' || !isDigits(text.first(2)) ||
        !isDigits(text.sliced(3)))
        return std::nullopt;
    const int hours = text.first(2).toInt();
    const int minutes = text.sliced(3).toInt();
    // 24:00 is refused, so results run from 0 to 86340; 08:05 gives 8 * 3600 + 5 * 60 = 29100.
    if (hours >= HoursPerDay || minutes >= SecondsPerHour / SecondsPerMinute)
        return std::nullopt;
    return hours * SecondsPerHour + minutes * SecondsPerMinute;
}

QByteArray StaffList::comparable(QByteArrayView identifier)
{
    qsizetype zeros = 0;
    // Stops before the last character, so 000 becomes 0 and not an empty key.
    while (zeros + 1 < identifier.size() && identifier[zeros] == '0')
        ++zeros;
    return identifier.sliced(zeros).toByteArray().toUpper();
}

// The pointer leads into the hash, so a later add() can invalidate it.
const StaffMember *StaffList::find(QByteArrayView identifier) const
{
    const auto found = m_members.constFind(comparable(identifier));
    return found == m_members.constEnd() ? nullptr : &*found;
}

bool StaffList::add(const QString &identifier, StaffMember member)
{
    const QByteArray key = comparable(identifier.toLatin1());
    if (m_members.contains(key))
        return false;
    // Must come before the member is moved from. A duplicate has returned by now, so its day start
    // does not count.
    m_hasDayStarts = m_hasDayStarts || member.dayStart.has_value();
    m_members.insert(key, std::move(member));
    return true;
}

StaffListResult readStaffList(const QByteArray &bytes, std::optional<StaffEncoding> encoding)
{
    StaffListResult result;
    std::optional<Reading> reading;
    // An encoding the caller names is tried alone, with no falling back to the other.
    if (encoding) {
        reading = readingIn(bytes, *encoding);
        if (!reading) {
            result.failure =
                Failure{.kind = FailureKind::StaffNotInEncoding, .text = encodingName(*encoding)};
            return result;
        }
    } else if (bytes.startsWith(Utf8Mark)) {
        // The mark settles the encoding: if the rest is not valid UTF-8, GB18030 is not tried and
        // the file is refused as no text.
        reading = readingIn(bytes, StaffEncoding::Utf8);
    } else {
        std::optional<Reading> utf8 = readingIn(bytes, StaffEncoding::Utf8);
        std::optional<Reading> gb18030 = readingIn(bytes, StaffEncoding::Gb18030);
        if (utf8 && gb18030)
            reading = likelier(std::move(*utf8), std::move(*gb18030));
        else
            reading = utf8 ? std::move(utf8) : std::move(gb18030);
    }
    if (!reading) {
        result.failure = Failure{.kind = FailureKind::StaffNotText};
        return result;
    }
    // Set before the checks below, so that a list they refuse still tells the encoding it was read
    // in.
    result.encoding = reading->encoding;
    const CsvTextResult &table = reading->table;
    // likelier() merely ranks such a reading lower, so it can still arrive here when the other
    // encoding has the same trouble or did not decode.
    if (table.unclosedQuoteLine > 0) {
        result.failure =
            Failure{.kind = FailureKind::StaffUnclosedQuote, .line = table.unclosedQuoteLine};
        return result;
    }
    // The checks and loops below rely on this: a first row exists and has at least an id and a
    // name column.
    if (table.rows.empty() || table.rows.front().fields.size() < FixedColumns) {
        result.failure = Failure{.kind = FailureKind::StaffNoHeading};
        return result;
    }
    const QStringList headings = table.rows.front().fields;
    // A list saved without its heading row would lose its first person to it.
    if (isDigits(headings.constFirst().trimmed())) {
        result.failure = Failure{.kind = FailureKind::StaffHeadingIsData};
        return result;
    }
    if (reading->names.wrong > 0)
        result.warnings.push_back({.kind = FailureKind::StaffNamesLookWrong,
                                   .line = reading->names.firstWrongLine,
                                   .count = reading->names.wrong,
                                   .text = encodingName(reading->encoding)});
    // The first matching heading is taken, whatever its case. A second day_start column is kept as
    // an ordinary further column.
    qsizetype dayStartColumn = -1;
    StaffList staff;
    for (qsizetype column = FixedColumns; column < headings.size(); ++column) {
        if (dayStartColumn < 0 &&
            headings[column].trimmed().compare(DayStartHeading, Qt::CaseInsensitive) == 0)
            dayStartColumn = column;
        else
            staff.moreHeadings << headings[column];
    }
    // Where each identifier was first seen, under the same key that add() uses, since StaffList
    // keeps no line numbers.
    QHash<QByteArray, int> firstLine;
    for (auto row = table.rows.begin() + 1; row != table.rows.end(); ++row) {
        const QString identifier = row->fields.constFirst().trimmed();
        // A surplus field would belong to no heading. A shorter row is accepted, and its missing
        // fields read as empty.
        if (row->fields.size() > headings.size()) {
            result.failure = Failure{.kind = FailureKind::StaffTooManyFields,
                                     .line = row->line,
                                     .count = row->fields.size(),
                                     .limit = headings.size()};
            return result;
        }
        // Refuses an empty identifier as well, and ensures that toLatin1() below loses nothing.
        if (!isDigits(identifier)) {
            result.failure = Failure{
                .kind = FailureKind::StaffIdNotDigits, .line = row->line, .text = identifier};
            return result;
        }
        StaffMember member;
        member.name = row->fields.value(1).trimmed();
        // Runs over the headings and not the row's own fields, so that member.more matches
        // moreHeadings index by index even for a short row.
        for (qsizetype column = FixedColumns; column < headings.size(); ++column) {
            const QString field = row->fields.value(column).trimmed();
            if (column != dayStartColumn) {
                member.more << field;
                continue;
            }
            // An empty field leaves dayStart unset, which means the sheet's own; anything else
            // must parse or the list is refused.
            if (field.isEmpty())
                continue;
            member.dayStart = parseDayStart(field);
            if (!member.dayStart) {
                result.failure = Failure{
                    .kind = FailureKind::StaffBadDayStart, .line = row->line, .text = field};
                return result;
            }
        }
        // The name has to be looked at here, before the member is moved into the list.
        if (member.name.isEmpty())
            result.warnings.push_back(
                {.kind = FailureKind::StaffNoName, .line = row->line, .text = identifier});
        const QByteArray key = StaffList::comparable(identifier.toLatin1());
        if (!staff.add(identifier, std::move(member))) {
            result.failure = Failure{.kind = FailureKind::StaffDuplicateId,
                                     .line = row->line,
                                     .count = firstLine.value(key),
                                     .text = identifier};
            return result;
        }
        firstLine.insert(key, row->line);
    }
    result.staff = std::move(staff);
    return result;
}

StaffListResult readStaffFile(const QString &path, std::optional<StaffEncoding> encoding)
{
    const RegularFileRead file = readRegularFile(path, StaffListMaxBytes);
    StaffListResult result;
    switch (file.fault) {
    case FileReadFault::None:
        result = readStaffList(file.bytes, encoding);
        break;
    case FileReadFault::CannotOpen:
    case FileReadFault::CannotRead:
        result.failure = Failure{.kind = FailureKind::StaffCannotRead, .reason = file.reason};
        break;
    case FileReadFault::NotRegular:
        result.failure = Failure{.kind = FailureKind::StaffNotRegular};
        break;
    case FileReadFault::TooLarge:
        result.failure = Failure{
            .kind = FailureKind::StaffTooLarge, .count = file.size, .limit = StaffListMaxBytes};
        break;
    }
    // readStaffList() knows no path, so the file is named here, in one place for failures of
    // reading and of content. Warnings gathered before a failure are named too.
    if (result.failure)
        result.failure->file = path;
    for (Failure &warning : result.warnings)
        warning.file = path;
    return result;
}

} // namespace quorvel
