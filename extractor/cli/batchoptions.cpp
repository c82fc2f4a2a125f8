#include "batchoptions.h"
#include "clitext.h"

#include <commandlinevalues.h>

#include <programlanguage.h>

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

constexpr int LastCentury = 99;
constexpr int LongestLockWait = 3600;
// The largest machine number each terminal kind's prefix holds: two hexadecimal digits for
// K340, three decimal ones for K560.
constexpr int LargestK340Machine = 0xFF;
constexpr int LargestK560Machine = 999;
constexpr int MinutesPerDay = 24 * 60;
constexpr QChar MachineSeparator = u',';

// Made when asked, once the language of the terminal is loaded.
QString description()
{
    return QuorvelCli::tr(
        "Extracts attendance terminal memory dumps (Intel HEX) as the Quorvel window does, for "
        "one\n"
        "or many dumps at a time.\n"
        "\n"
        "Kinds: 'standard' writes every line's data to a text file named after the time of day\n"
        "(hhmmss.txt); 'k340' and 'k560' rebuild and check the punch records and write the good "
        "ones\n"
        "to K340Hex_End.txt or K560Hex_End.txt. The machine number is a whole number the kind's\n"
        "prefix holds: 0 to 255 for k340, 0 to 999 for k560 (18 gives the K340 prefix 12 and the\n"
        "K560 prefix 018). Dumps of several terminals take one number each, in their order:\n"
        "--machine 12,13,14 a.hex b.hex c.hex. Every value is taken exactly as written, each\n"
        "option at most once.\n"
        "\n"
        "Outputs go beside each dump, or into the folder given with -o. With one dump the files "
        "get\n"
        "the window's names; with several, each name starts with its dump's name and an "
        "underscore\n"
        "(march.hex gives march_K340Hex_End.txt); --prefix-folder puts the dump's folder in front\n"
        "too (b1/t18.hex gives b1_t18_K340Hex_End.txt). A name clash, or an output that would\n"
        "replace a dump, stops the run before anything is written.\n"
        "\n"
        "Prints one line per dump: lines read, good and bad records, the file written (and the\n"
        "dump's machine number where each dump has its own).\n"
        "\n"
        "A payroll period: --merge takes the good records of all dumps as one set, a record that\n"
        "a later dump repeats taken once (a record held k1 times by one dump, k2 by another, ... "
        "is\n"
        "kept max(k1, k2, ...) times); --from and --to keep the records of those days for --csv,\n"
        "--daily and the summary; --daily writes one row per identifier per day with the first\n"
        "and last punch, their span, every punch and flags (single, repeat, unknown-id). A file\n"
        "ending in .xlsx is written as a workbook. The record files are written whole all the "
        "same.\n"
        "The records of two machines differ by their prefix and are never merged as one; the\n"
        "daily sheet of several machines has a machine column after the id.\n"
        "A last summary line then covers the period, naming records on dates that do not exist.\n"
        "\n"
        "Exit status: 0 when every dump was extracted, 1 when a dump was refused or failed (the\n"
        "reason on standard error; the other dumps are still done), 2 for a usage error.");
}

std::optional<quorvel::OutputKind> kindNamed(const QString &name)
{
    if (name == u"standard")
        return quorvel::OutputKind::StandardData;
    if (name == u"k340")
        return quorvel::OutputKind::K340;
    if (name == u"k560")
        return quorvel::OutputKind::K560;
    return std::nullopt;
}

// Why the machine numbers cannot go in front of the kind's records; empty when they can. Standard
// data has no records, so a machine number given with it is a slip. A list holds one number per
// dump, each checked as a single one is; whether it has as many as there are dumps is checked
// once the dumps are known.
QString machineError(quorvel::OutputKind kind, bool given, const QString &text)
{
    if (kind == quorvel::OutputKind::StandardData)
        return given ? QuorvelCli::tr("--machine goes in front of records: use --kind k340 or k560")
                     : QString();
    const bool k340 = kind == quorvel::OutputKind::K340;
    const int largest = k340 ? LargestK340Machine : LargestK560Machine;
    const QStringList items = text.split(MachineSeparator);
    for (qsizetype item = 0; item < items.size(); ++item) {
        if (attendance::exactWholeNumber(items.at(item), 0, largest))
            continue;
        QString error = QuorvelCli::tr("--machine for %1 is a whole number from 0 to %2, or a "
                                       "list of one per dump separated by commas alone such as "
                                       "12,13,14, not \"%3\"")
                            .arg(k340 ? QStringLiteral("k340") : QStringLiteral("k560"))
                            .arg(largest)
                            .arg(text);
        if (items.size() > 1)
            error += QuorvelCli::tr(" (number %1 is \"%2\")").arg(item + 1).arg(items.at(item));
        return error;
    }
    return {};
}

// A second --machine would silently win over the first; a list in one of them is what is meant.
QString repeatedMachineError(const QStringList &values)
{
    return QuorvelCli::tr("--machine is given %1 times (\"%2\"); give it once, with one number "
                          "for every dump or a list of one per dump such as %3")
        .arg(QString::number(values.size()), values.join(QStringLiteral("\", \"")),
             values.join(MachineSeparator));
}

std::optional<quorvel::StaffEncoding> encodingNamed(const QString &name)
{
    if (name == u"utf-8")
        return quorvel::StaffEncoding::Utf8;
    if (name == u"gb18030")
        return quorvel::StaffEncoding::Gb18030;
    return std::nullopt;
}

std::optional<quorvel::SheetLanguage> headingsNamed(const QString &name)
{
    if (name == u"en")
        return quorvel::SheetLanguage::English;
    if (name == u"zh")
        return quorvel::SheetLanguage::Chinese;
    return std::nullopt;
}

} // namespace

BatchOptionsResult parseBatchOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption(); // -v and --version
    const QCommandLineOption kind(
        QStringLiteral("kind"),
        QuorvelCli::tr("Output kind: standard, k340 or k560 (default k340)."),
        QStringLiteral("kind"), QStringLiteral("k340"));
    const QCommandLineOption machine(
        QStringLiteral("machine"),
        QuorvelCli::tr("Machine number: 0-255 for k340, 0-999 for k560 (default 18); or one "
                       "per dump, in their order, separated by commas (12,13,14)."),
        QStringLiteral("n[,n...]"), QStringLiteral("18"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QuorvelCli::tr("Folder for the output files."),
                                    QStringLiteral("dir"));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QuorvelCli::tr("Print one JSON object per dump instead of the summary lines."));
    const QCommandLineOption rejects(
        QStringLiteral("rejects"),
        QuorvelCli::tr("Write the bad records to <file> (- for standard output), one per line as "
                       "DUMP:LINE: RECORD."),
        QStringLiteral("file"));
    const QCommandLineOption csv(
        QStringLiteral("csv"),
        QuorvelCli::tr("Write the good records to <file> (- for standard output) as CSV (UTF-8, "
                       "CR LF): dump, line, "
                       "machine prefix, identifying digits, ISO 8601 date and time, and "
                       "date_exists (no for a date the calendar lacks, such as 31 February)."),
        QStringLiteral("file"));
    const QCommandLineOption century(
        QStringLiteral("century"),
        QuorvelCli::tr("Century of the two-digit years in the CSV (default 20: 06 is 2006)."),
        QStringLiteral("cc"), QStringLiteral("20"));
    const QCommandLineOption lockWait(
        QStringLiteral("lock-wait"),
        QuorvelCli::tr("Seconds to wait for another quorvel-cli run that writes into one of the "
                       "same folders, 0 to %1 (default 10); then exit 1.")
            .arg(LongestLockWait),
        QStringLiteral("s"), QStringLiteral("10"));
    const QCommandLineOption prefixFolder(
        QStringLiteral("prefix-folder"),
        QuorvelCli::tr("Start each output's name with its dump's folder and name (b1/t18.hex "
                       "gives b1_t18_K340Hex_End.txt), so that dumps of one name from several "
                       "folders can share an output folder."));
    const QCommandLineOption strict(
        QStringLiteral("strict"),
        QuorvelCli::tr("Refuse a dump with lines whose checksum or byte count is wrong, or "
                       "without its end record, or with lines after it, or with data in which "
                       "no record is found, keeping the earlier outputs, instead of warning "
                       "about them."));
    const QCommandLineOption bom(
        QStringLiteral("bom"),
        QuorvelCli::tr("Begin the --csv file with a UTF-8 byte-order mark, which some spreadsheet "
                       "programs need to show Chinese text."));
    const QCommandLineOption merge(
        QStringLiteral("merge"),
        QuorvelCli::tr("Take the good records of all dumps as one set for --csv, --rejects and "
                       "--daily, each record as often as the dump holding it most often has it."));
    const QCommandLineOption from(QStringLiteral("from"),
                                  QuorvelCli::tr("First day of the period (inclusive)."),
                                  QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption to(QStringLiteral("to"),
                                QuorvelCli::tr("Last day of the period (inclusive)."),
                                QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption daily(
        QStringLiteral("daily"),
        QuorvelCli::tr("Write the daily attendance sheet to <file> (.csv: UTF-8 with a byte-order "
                       "mark; .xlsx: a workbook): date, id, name, first, last, span, punches, "
                       "times, flags, and the staff list's further columns."),
        QStringLiteral("file"));
    const QCommandLineOption staff(
        QStringLiteral("staff"),
        QuorvelCli::tr("Staff list for --daily: CSV with a heading row, id and name first "
                       "(UTF-8 or GB18030); ids are compared without leading zeros."),
        QStringLiteral("file"));
    const QCommandLineOption staffEncoding(
        QStringLiteral("staff-encoding"),
        QuorvelCli::tr("Read the staff list as utf-8 or gb18030 instead of telling its encoding "
                       "from the file."),
        QStringLiteral("encoding"));
    const QCommandLineOption dayStart(
        QStringLiteral("day-start"),
        QuorvelCli::tr("When the working day begins, HH:MM (default 00:00), for everyone whose "
                       "day_start the staff list leaves empty: a punch before it belongs to the "
                       "working day before, as a night shift's last punches do."),
        QStringLiteral("HH:MM"), QStringLiteral("00:00"));
    const QCommandLineOption headings(
        QStringLiteral("headings"),
        QuorvelCli::tr("Language of the daily sheet's headings and flags: en (default) or zh."),
        QStringLiteral("language"), QStringLiteral("en"));
    const QCommandLineOption repeatMinutes(
        QStringLiteral("repeat-minutes"),
        QuorvelCli::tr("Flag two punches less than this many minutes apart as a repeat "
                       "(0 to 1440, default 2)."),
        QStringLiteral("n"), QStringLiteral("2"));
    parser.addOptions({kind,  machine,       output,   json,         rejects,
                       csv,   century,       lockWait, prefixFolder, strict,
                       bom,   merge,         from,     to,           daily,
                       staff, staffEncoding, dayStart, headings,     repeatMinutes});
    parser.addPositionalArgument(QStringLiteral("dump"), QuorvelCli::tr("Dump files (.hex)."),
                                 QStringLiteral("DUMP..."));

    BatchOptionsResult result;
    if (!parser.parse(arguments)) {
        const auto negative = attendance::negativeNumberArgument(arguments);
        result.usageError =
            negative ? QuorvelCli::tr("\"%1\" is a negative number: --machine and --century are "
                                      "whole numbers from 0 up")
                           .arg(*negative)
                     : parser.errorText();
        return result;
    }
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        attendance::showVersionAndExit();
    if (const QStringList machines = parser.values(machine); machines.size() > 1) {
        result.usageError = repeatedMachineError(machines);
        return result;
    }
    result.usageError = attendance::repeatedOptionError(
        parser, {&kind, &output, &rejects, &csv, &century, &from, &to, &daily, &staff,
                 &staffEncoding, &dayStart, &headings, &repeatMinutes, &lockWait});
    if (!result.usageError.isEmpty())
        return result;

    BatchOptions options;
    const std::optional<quorvel::OutputKind> chosenKind = kindNamed(parser.value(kind));
    if (!chosenKind) {
        result.usageError =
            QuorvelCli::tr("--kind is standard, k340 or k560, not \"%1\"").arg(parser.value(kind));
        return result;
    }
    options.kind = *chosenKind;
    if (const QString error =
            machineError(options.kind, parser.isSet(machine), parser.value(machine));
        !error.isEmpty()) {
        result.usageError = error;
        return result;
    }
    options.machineTexts = parser.value(machine).split(MachineSeparator);
    options.outputFolder = parser.value(output);
    options.json = parser.isSet(json);
    options.strict = parser.isSet(strict);
    options.prefixFolder = parser.isSet(prefixFolder);
    const std::optional<qint64> lockSeconds =
        attendance::exactWholeNumber(parser.value(lockWait), 0, LongestLockWait);
    if (!lockSeconds) {
        result.usageError =
            QuorvelCli::tr("--lock-wait is a whole number of seconds from 0 to %1, not \"%2\"")
                .arg(LongestLockWait)
                .arg(parser.value(lockWait));
        return result;
    }
    options.lockWait = std::chrono::seconds(*lockSeconds);
    options.rejectsPath = parser.value(rejects);
    options.csvPath = parser.value(csv);
    options.dumps = parser.positionalArguments();

    const std::optional<qint64> centuryNumber =
        attendance::exactWholeNumber(parser.value(century), 0, LastCentury);
    if (!centuryNumber) {
        result.usageError = QuorvelCli::tr("--century is a whole number from 0 to %1, not \"%2\"")
                                .arg(LastCentury)
                                .arg(parser.value(century));
        return result;
    }
    options.century = int(*centuryNumber);
    options.csvByteOrderMark = parser.isSet(bom);
    options.merge = parser.isSet(merge);
    options.dailyPath = parser.value(daily);
    options.staffPath = parser.value(staff);
    for (const auto &[option, end] :
         {std::pair{&from, &options.range.from}, {&to, &options.range.to}}) {
        if (!parser.isSet(*option))
            continue;
        *end = quorvel::parseIsoDate(parser.value(*option));
        if (!*end) {
            result.usageError =
                QuorvelCli::tr("--%1 is a date that exists, as YYYY-MM-DD, not \"%2\"")
                    .arg(option->names().constFirst(), parser.value(*option));
            return result;
        }
    }
    if (options.range.from && options.range.to && *options.range.from > *options.range.to) {
        result.usageError = QuorvelCli::tr("--from %1 is after --to %2")
                                .arg(options.range.from->toString(Qt::ISODate),
                                     options.range.to->toString(Qt::ISODate));
        return result;
    }
    const QString minutes = parser.value(repeatMinutes);
    const std::optional<qint64> minutesNumber =
        attendance::exactWholeNumber(minutes, 0, MinutesPerDay);
    if (!minutesNumber) {
        result.usageError =
            QuorvelCli::tr("--repeat-minutes is a whole number from 0 to %1, not \"%2\"")
                .arg(MinutesPerDay)
                .arg(minutes);
        return result;
    }
    options.repeatMinutes = int(*minutesNumber);
    if (parser.isSet(staffEncoding)) {
        options.staffEncoding = encodingNamed(parser.value(staffEncoding));
        if (!options.staffEncoding) {
            result.usageError = QuorvelCli::tr("--staff-encoding is utf-8 or gb18030, not \"%1\"")
                                    .arg(parser.value(staffEncoding));
            return result;
        }
    }
    const std::optional<int> dayStartSeconds = quorvel::parseDayStart(parser.value(dayStart));
    if (!dayStartSeconds) {
        result.usageError =
            QuorvelCli::tr("--day-start is a time of day as HH:MM from 00:00 to 23:59, not \"%1\"")
                .arg(parser.value(dayStart));
        return result;
    }
    options.dayStart = *dayStartSeconds;
    const std::optional<quorvel::SheetLanguage> language = headingsNamed(parser.value(headings));
    if (!language) {
        result.usageError =
            QuorvelCli::tr("--headings is en or zh, not \"%1\"").arg(parser.value(headings));
        return result;
    }
    options.headings = *language;
    for (const QCommandLineOption *file : {&rejects, &csv, &daily, &staff}) {
        if (parser.isSet(*file) && parser.value(*file).isEmpty()) {
            result.usageError =
                QuorvelCli::tr("--%1 needs a file name").arg(file->names().constFirst());
            return result;
        }
    }
    if (QStringList{options.rejectsPath, options.csvPath, options.dailyPath}.count(
            StandardOutputName) > 1) {
        result.usageError =
            QuorvelCli::tr("only one of --rejects, --csv and --daily can go to standard output");
        return result;
    }
    if (options.dumps.isEmpty()) {
        result.usageError = QuorvelCli::tr("no dump given");
        return result;
    }
    if (options.machinePerDump() && options.machineTexts.size() != options.dumps.size()) {
        result.usageError =
            QuorvelCli::tr("--machine \"%1\" has %2 numbers, but a list has one per dump, in "
                           "their order (dumps given: %3); or give one number for every dump")
                .arg(parser.value(machine), QString::number(options.machineTexts.size()),
                     QString::number(options.dumps.size()));
        return result;
    }
    const bool asksForRecords = parser.isSet(rejects) || parser.isSet(csv) || parser.isSet(merge) ||
                                parser.isSet(from) || parser.isSet(to) || parser.isSet(daily);
    if (options.kind == quorvel::OutputKind::StandardData && asksForRecords) {
        result.usageError = QuorvelCli::tr("--rejects, --csv, --merge, --from, --to and --daily "
                                           "need records: use --kind k340 or k560");
        return result;
    }
    if (!options.dailyPath.isEmpty() && !isWorkbookPath(options.dailyPath) &&
        !options.dailyPath.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
        result.usageError = QuorvelCli::tr("--daily is a file ending in .csv or .xlsx, not \"%1\"")
                                .arg(options.dailyPath);
        return result;
    }
    if ((parser.isSet(staff) || parser.isSet(repeatMinutes)) && !parser.isSet(daily)) {
        result.usageError = QuorvelCli::tr("--staff and --repeat-minutes go with --daily");
        return result;
    }
    if ((parser.isSet(dayStart) || parser.isSet(headings)) && !parser.isSet(daily)) {
        result.usageError = QuorvelCli::tr("--day-start and --headings go with --daily");
        return result;
    }
    if (parser.isSet(staffEncoding) && !parser.isSet(staff)) {
        result.usageError = QuorvelCli::tr("--staff-encoding goes with --staff");
        return result;
    }
    if (options.csvByteOrderMark &&
        (options.csvPath.isEmpty() || isWorkbookPath(options.csvPath))) {
        result.usageError = QuorvelCli::tr("--bom goes with a --csv file that is no .xlsx");
        return result;
    }
    result.options = options;
    return result;
}

bool isWorkbookPath(const QString &path)
{
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}
