/*
 * Turns CSV text naming ports and machine numbers into checked rows, or into one error about the
 * first fault met. The text is cut into lines before quotes are looked at; each line is then
 * decoded, passed over if blank or a comment, and split into fields. The first line left is the
 * header, and the column positions found in it steer how every later row is read. A fault ends the
 * parse and discards the rows gathered so far, so an empty error is what marks the rows as usable.
 * Reading from disk puts checks on the file before the parse and a name filter after it.
 */
#include "roster.h"

#include "devicekey.h"
#include "machinelist.h"
#include "statusmessages.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <optional>

namespace vardeck {

namespace {

// No site lists this much; a larger file is some other file named by mistake.
constexpr qint64 LargestRoster = 4 * 1024 * 1024;

const QString PortColumn = QStringLiteral("port");
const QString MachineColumn = QStringLiteral("machine");
const QString NameColumn = QStringLiteral("name");

// Builds a fresh roster, so rows accepted before the bad line are not handed out with the error.
Roster refused(int lineNumber, const QString &why)
{
    Roster roster;
    // The reason goes in last: it may quote text from the file, and a "%1" in that text must not
    // be taken for a place to fill.
    roster.error = QStringLiteral("line %1: %2").arg(lineNumber).arg(why);
    return roster;
}

// The fields of one CSV line; nullopt when a quote is left open.
std::optional<QStringList> csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a comma is plain text and a doubled quote stands for one: "a ""b"",
            // c",2 gives the two fields a "b", c and 2.
            if (c != u'"')
                field += c;
            else if (i + 1 < line.size() && line[i + 1] == u'"')
                field += line[++i];
            else
                quoted = false;
        } else if (c == u'"') {
            // A quote opens a quoted stretch anywhere in a field, not just at its start: ab"c,d"e
            // is the single field abc,de.
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // Lines are split before this runs, so a quoted field cannot go on into the next line; it ends
    // here as an open quote.
    if (quoted)
        return std::nullopt;
    // The last field has no comma after it. A line ending in a comma therefore yields one more,
    // empty field, which counts against the header's number of columns.
    fields << field;
    return fields;
}

// Positions of the known columns in the header row, counted from 0; -1 means not named. Once
// headerColumns() has succeeded, port and machine are valid positions, while name may still be -1.
struct Columns
{
    qsizetype port = -1;
    qsizetype machine = -1;
    qsizetype name = -1;
    qsizetype count = 0;
};

std::optional<Columns> headerColumns(const QStringList &names, QString *error)
{
    Columns columns;
    columns.count = names.size();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = names[i].trimmed();
        // Points at the slot this heading fills. The match is exact apart from blanks around it,
        // so "Port" is an unknown column.
        qsizetype *column = name == PortColumn      ? &columns.port
                            : name == MachineColumn ? &columns.machine
                            : name == NameColumn    ? &columns.name
                                                    : nullptr;
        if (!column) {
            *error = QStringLiteral("unknown column \"%1\" (the columns are port, machine and "
                                    "optionally name)")
                         .arg(name);
            return std::nullopt;
        }
        if (*column >= 0) {
            *error = QStringLiteral("column \"%1\" is named twice").arg(name);
            return std::nullopt;
        }
        *column = i;
    }
    if (columns.port < 0 || columns.machine < 0) {
        *error = QStringLiteral("the header row must name the columns port and machine");
        return std::nullopt;
    }
    return columns;
}

bool isSkipped(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(u'#');
}

// The lines of the text, whichever of LF, CR LF or CR alone ends them.
QList<QByteArray> textLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype begin = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != '\n' && text[at] != '\r')
            continue;
        lines << text.mid(begin, at - begin);
        // CR LF is one line end: in "a\r\nb" the LF is stepped over and the next line begins at 3.
        // Counted as two, it would add an empty line each time and throw off the line numbers in
        // the errors.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        begin = at + 1;
    }
    // What follows the last line end is a line too, empty when the text ends in one, so even an
    // empty text gives one line.
    lines << text.mid(begin);
    return lines;
}

} // namespace

Roster parseRoster(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3); // a byte order mark, as some spreadsheets write it
    Roster roster;
    std::optional<Columns> columns;
    QHash<QString, int> firstLineOf; // "line key / machine number" -> where it was named
    int lineNumber = 0;
    for (const QByteArray &rawLine : textLines(text.toByteArray())) {
        // Counted before anything is skipped, so comments and blank lines keep the numbers in step
        // with the file.
        ++lineNumber;
        QStringDecoder decode(QStringDecoder::Utf8);
        const QString line = decode(rawLine);
        if (decode.hasError())
            return refused(lineNumber, QStringLiteral("not UTF-8 text"));
        if (isSkipped(line))
            continue;
        const std::optional<QStringList> fields = csvFields(line);
        if (!fields)
            return refused(lineNumber, QStringLiteral("a quote is not closed"));
        if (!columns) {
            QString error;
            columns = headerColumns(*fields, &error);
            if (!columns)
                return refused(lineNumber, error);
            continue;
        }
        // An exact match also keeps the column positions used below within the row's fields.
        if (fields->size() != columns->count)
            return refused(lineNumber, QStringLiteral("%1 fields, the header row names %2")
                                           .arg(fields->size())
                                           .arg(columns->count));
        RosterRow row;
        row.lineNumber = lineNumber;
        const QString portText = fields->at(columns->port).trimmed();
        // Asked before choosePort() reads the text, so a number out of range gets the message that
        // states the range.
        if (isPortNumberOutOfRange(portText))
            return refused(lineNumber,
                           QStringLiteral("port: a port number is a whole number from 1 to %1, "
                                          "not \"%2\"")
                               .arg(LargestPortNumber)
                               .arg(portText));
        row.port = choosePort(portText);
        // A roster is vardeck-cli's: its port cells are worded as its --port is.
        if (row.port.error)
            return refused(lineNumber, QStringLiteral("port: %1")
                                           .arg(messages::describe(*row.port.error,
                                                                   messages::Wording::CommandLine)
                                                    .line()));
        // Blanks around a cell are the file's layout; the list itself is written exactly.
        const QString machineText = fields->at(columns->machine).trimmed();
        if (!isExactMachineList(machineText))
            return refused(lineNumber, QStringLiteral("machine: a machine number from 0 to 255 "
                                                      "or a list such as 1-40,45, in digits, "
                                                      "commas and hyphens alone, not \"%1\"")
                                           .arg(machineText));
        const MachineList machines = parseMachineList(machineText);
        if (!machines.error.isEmpty())
            return refused(lineNumber, QStringLiteral("machine: %1").arg(machines.error));
        row.machines = machines.numbers;
        if (columns->name >= 0)
            row.name = fields->at(columns->name).trimmed();
        for (const quint8 machine : row.machines) {
            const QString terminal = deviceKey(row.port) + u'/' + QString::number(machine);
            if (const int earlier = firstLineOf.value(terminal); earlier > 0)
                return refused(lineNumber, QStringLiteral("machine %1 on %2 is listed on line %3 "
                                                          "already")
                                               .arg(machine)
                                               .arg(row.port.displayName())
                                               .arg(earlier));
            firstLineOf.insert(terminal, lineNumber);
        }
        roster.rows << row;
    }
    if (!columns)
        return refused(lineNumber, QStringLiteral("no header row (port,machine,name)"));
    if (roster.rows.isEmpty())
        return refused(lineNumber, QStringLiteral("the roster lists no terminal"));
    return roster;
}

// Checks the kind of file and its size before opening it, so a directory or an oversized file is
// turned away unread. These errors carry no line number, unlike those from parseRoster().
Roster readRoster(const QString &path, const QString &onlyNamesWith)
{
    Roster roster;
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile()) {
        roster.error =
            info.exists() ? QStringLiteral("not a regular file") : QStringLiteral("no such file");
        return roster;
    }
    if (info.size() > LargestRoster) {
        roster.error = QStringLiteral("larger than %1 MB: no roster").arg(LargestRoster >> 20);
        return roster;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        roster.error = file.errorString();
        return roster;
    }
    roster = parseRoster(file.readAll());
    if (!roster.error.isEmpty() || onlyNamesWith.isEmpty())
        return roster;
    // Filtering comes after the whole file has parsed, so a fault in a row the filter would drop
    // still refuses the roster. The match is case-sensitive, and without a name column every name
    // is empty, so no row is kept.
    roster.rows.removeIf([&](const RosterRow &row) { return !row.name.contains(onlyNamesWith); });
    if (roster.rows.isEmpty())
        roster.error = QStringLiteral("no row's name contains \"%1\"").arg(onlyNamesWith);
    return roster;
}

} // namespace vardeck
