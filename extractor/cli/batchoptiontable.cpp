/*
 * Turns the text given to each command-line option into a field of BatchOptions, or into a usage
 * error. Each row of the table pairs the QCommandLineOption that --help prints with a function
 * that stores the value and returns an empty string, or a translated message when the value is
 * refused. The functions share nothing but the BatchOptions passed in. Two of them read what an
 * earlier one stored: the machine numbers are checked against the kind, and the end of the period
 * against its start. Their rows therefore stand after those of --kind and --from.
 */
#include "batchoptiontable.h"
#include "clitext.h"

#include <commandlinevalues.h>

namespace {

// The century is the pair of digits in front of a two-digit year, so 99 reaches the year 9999.
constexpr int LastCentury = 99;
// In seconds, so one hour. The help text and the usage error both take the limit from here.
constexpr int LongestLockWait = 3600;
// The largest machine number each terminal kind's prefix holds: two hexadecimal digits for
// K340, three decimal ones for K560.
constexpr int LargestK340Machine = 0xFF;
// The help text of --machine spells out 0-255 and 0-999, so a change to either limit has to be
// made there as well.
constexpr int LargestK560Machine = 999;
// The largest --repeat-minutes, 1440, which that option's help text also gives as a plain number.
constexpr int MinutesPerDay = 24 * 60;

// The comparison is exact and minds upper and lower case: "k340" is found, "K340" and an empty
// name are not.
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

// None means an unknown name here, while in BatchOptions::staffEncoding it means that the encoding
// is told from the file. The caller has to keep the two apart.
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

QString takeKind(const QString &value, BatchOptions &options)
{
    // The kind is stored only once it is known, so a refused name leaves the earlier kind in
    // place.
    const std::optional<quorvel::OutputKind> kind = kindNamed(value);
    if (!kind)
        return QuorvelCli::tr("--kind is standard, k340 or k560, not \"%1\"").arg(value);
    options.kind = *kind;
    return {};
}

// The machine numbers go in front of the kind's records, so --kind is taken first. Standard data
// has no records, so a machine number given with it is a slip. A list holds one number per dump,
// each checked as a single one is; whether it has as many as there are dumps is checked once the
// dumps are known.
QString takeMachine(const QString &value, BatchOptions &options)
{
    // Without --kind the default K340 applies, so --machine 300 alone is refused and needs --kind
    // k560 in front of the check.
    if (options.kind == quorvel::OutputKind::StandardData)
        return QuorvelCli::tr("--machine goes in front of records: use --kind k340 or k560");
    const bool k340 = options.kind == quorvel::OutputKind::K340;
    const int largest = k340 ? LargestK340Machine : LargestK560Machine;
    // Empty parts are kept: "12,,14" gives three items, the second one empty. Each number thus
    // keeps its position, and the gap goes through the same check as the rest instead of shifting
    // 14 to the second dump.
    const QStringList items = value.split(MachineSeparator);
    for (qsizetype item = 0; item < items.size(); ++item) {
        if (attendance::exactWholeNumber(items.at(item), 0, largest))
            continue;
        // The user's text is filled in last, because a later arg() would replace a marker such as
        // %2 inside it.
        QString error = QuorvelCli::tr("--machine for %1 is a whole number from 0 to %2, or a "
                                       "list of one per dump separated by commas alone such as "
                                       "12,13,14, not \"%3\"")
                            .arg(k340 ? QStringLiteral("k340") : QStringLiteral("k560"))
                            .arg(largest)
                            .arg(value);
        // For a list the message also points at the first item that failed, counted from 1:
        // "12,x,14" adds that number 2 is "x". A single number is already quoted in full.
        if (items.size() > 1)
            error += QuorvelCli::tr(" (number %1 is \"%2\")").arg(item + 1).arg(items.at(item));
        return error;
    }
    // Reached only when every item passed, so a list is never kept in part. The numbers stay text
    // because the extraction request takes the machine as text; a single item serves every dump.
    options.machineTexts = items;
    return {};
}

QString takeOutput(const QString &value, BatchOptions &options)
{
    // An empty folder is accepted and means the same as leaving the option out: each dump's own
    // folder.
    options.outputFolder = value;
    return {};
}

// A switch has no value to read. The unnamed parameter is there because BatchOption::Take has one
// signature for all options.
QString takeJson(const QString &, BatchOptions &options)
{
    options.json = true;
    return {};
}

// An empty path elsewhere means that the option was not given: planBatch() skips it and
// reportsPeriod() ignores it. Without the error, --csv "" would drop the file without a word. The
// option's name is passed in for the message alone.
QString keepFileName(const QString &option, const QString &value, QString &path)
{
    path = value;
    return value.isEmpty() ? QuorvelCli::tr("--%1 needs a file name").arg(option) : QString();
}

QString takeRejects(const QString &value, BatchOptions &options)
{
    return keepFileName(QStringLiteral("rejects"), value, options.rejectsPath);
}

QString takeCsv(const QString &value, BatchOptions &options)
{
    return keepFileName(QStringLiteral("csv"), value, options.csvPath);
}

QString takeCentury(const QString &value, BatchOptions &options)
{
    const std::optional<qint64> century = attendance::exactWholeNumber(value, 0, LastCentury);
    if (!century)
        return QuorvelCli::tr("--century is a whole number from 0 to %1, not \"%2\"")
            .arg(LastCentury)
            .arg(value);
    // The range check has already limited the number to 99, so narrowing it to int loses nothing.
    options.century = int(*century);
    return {};
}

QString takeLockWait(const QString &value, BatchOptions &options)
{
    const std::optional<qint64> seconds = attendance::exactWholeNumber(value, 0, LongestLockWait);
    if (!seconds)
        return QuorvelCli::tr("--lock-wait is a whole number of seconds from 0 to %1, not \"%2\"")
            .arg(LongestLockWait)
            .arg(value);
    // The field counts milliseconds and the conversion is implicit and exact: 10 becomes 10000 ms.
    options.lockWait = std::chrono::seconds(*seconds);
    return {};
}

QString takePrefixFolder(const QString &, BatchOptions &options)
{
    // planBatch() looks at this before it counts the dumps, so even a single dump gets its folder
    // and name in front.
    options.prefixFolder = true;
    return {};
}

QString takeStrict(const QString &, BatchOptions &options)
{
    options.strict = true;
    return {};
}

QString takeBom(const QString &, BatchOptions &options)
{
    options.csvByteOrderMark = true;
    return {};
}

QString takeMerge(const QString &, BatchOptions &options)
{
    // This alone makes reportsPeriod() true, with neither a date range nor a daily sheet asked
    // for.
    options.merge = true;
    return {};
}

QString keepDay(const QString &option, const QString &value, std::optional<QDate> &day)
{
    // The result is stored before it is checked, so a refused date leaves the day empty rather
    // than at an earlier value.
    day = quorvel::parseIsoDate(value);
    return day ? QString()
               : QuorvelCli::tr("--%1 is a date that exists, as YYYY-MM-DD, not \"%2\"")
                     .arg(option, value);
}

QString takeFrom(const QString &value, BatchOptions &options)
{
    return keepDay(QStringLiteral("from"), value, options.range.from);
}

// --from is taken first, so that a period that ends before it begins is refused here.
QString takeTo(const QString &value, BatchOptions &options)
{
    quorvel::DateRange &range = options.range;
    // The return matters for the comparison below, which reads range.to and may do so only when it
    // holds a day.
    if (const QString error = keepDay(QStringLiteral("to"), value, range.to); !error.isEmpty())
        return error;
    // Both ends belong to the period, so the same day for --from and --to is a period of one day
    // and passes. Without --from there is nothing to compare.
    if (range.from && *range.from > *range.to)
        return QuorvelCli::tr("--from %1 is after --to %2")
            .arg(range.from->toString(Qt::ISODate), range.to->toString(Qt::ISODate));
    return {};
}

QString takeDaily(const QString &value, BatchOptions &options)
{
    return keepFileName(QStringLiteral("daily"), value, options.dailyPath);
}

QString takeStaff(const QString &value, BatchOptions &options)
{
    // planBatch() counts this file among the run's sources, so an output that would replace it is
    // refused like one that would replace a dump.
    return keepFileName(QStringLiteral("staff"), value, options.staffPath);
}

QString takeStaffEncoding(const QString &value, BatchOptions &options)
{
    options.staffEncoding = encodingNamed(value);
    // An unknown name has just left the field empty, which on its own would read as "tell it from
    // the file"; the error keeps the run from going on with that meaning.
    if (!options.staffEncoding)
        return QuorvelCli::tr("--staff-encoding is utf-8 or gb18030, not \"%1\"").arg(value);
    return {};
}

QString takeDayStart(const QString &value, BatchOptions &options)
{
    const std::optional<int> seconds = quorvel::parseDayStart(value);
    if (!seconds)
        return QuorvelCli::tr(
                   "--day-start is a time of day as HH:MM from 00:00 to 23:59, not \"%1\"")
            .arg(value);
    // Kept as seconds after midnight: 06:30 is 23400.
    options.dayStart = *seconds;
    return {};
}

QString takeHeadings(const QString &value, BatchOptions &options)
{
    const std::optional<quorvel::SheetLanguage> language = headingsNamed(value);
    if (!language)
        return QuorvelCli::tr("--headings is en or zh, not \"%1\"").arg(value);
    options.headings = *language;
    return {};
}

QString takeRepeatMinutes(const QString &value, BatchOptions &options)
{
    const std::optional<qint64> minutes = attendance::exactWholeNumber(value, 0, MinutesPerDay);
    if (!minutes)
        return QuorvelCli::tr("--repeat-minutes is a whole number from 0 to %1, not \"%2\"")
            .arg(MinutesPerDay)
            .arg(value);
    // Punches less than this far apart are flagged. With 2, 08:00 and 08:01 are a repeat but 08:00
    // and 08:02 are not; 0 flags none.
    options.repeatMinutes = int(*minutes);
    return {};
}

// The default values given here are a second copy of BatchOptions' initialisers. A function is
// called only when its option is given, so the initialisers are what a run uses, and both places
// have to change together.
QList<BatchOption> makeOptions()
{
    // A value name is also what makes an option take a value, see BatchOption::takesValue(); the
    // switches below have none.
    const QString file = QStringLiteral("file");
    // Where an option has several names the long one goes last, since BatchOption::name() returns
    // the last: "output", not "o".
    return {
        {QCommandLineOption(QStringLiteral("kind"),
                            QuorvelCli::tr("Output kind: standard, k340 or k560 (default k340)."),
                            QStringLiteral("kind"), QStringLiteral("k340")),
         takeKind},
        {QCommandLineOption(
             QStringLiteral("machine"),
             QuorvelCli::tr("Machine number: 0-255 for k340, 0-999 for k560 (default 18); or one "
                            "per dump, in their order, separated by commas (12,13,14)."),
             QStringLiteral("n[,n...]"), QStringLiteral("18")),
         takeMachine},
        {QCommandLineOption(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                            QuorvelCli::tr("Folder for the output files."), QStringLiteral("dir")),
         takeOutput},
        {QCommandLineOption(
             QStringLiteral("json"),
             QuorvelCli::tr("Print one JSON object per dump instead of the summary lines.")),
         takeJson},
        {QCommandLineOption(
             QStringLiteral("rejects"),
             QuorvelCli::tr("Write the bad records to <file> (- for standard output), one per "
                            "line as DUMP:LINE: RECORD."),
             file),
         takeRejects},
        {QCommandLineOption(
             QStringLiteral("csv"),
             QuorvelCli::tr("Write the good records to <file> (- for standard output) as CSV "
                            "(UTF-8, CR LF): dump, line, machine prefix, identifying digits, ISO "
                            "8601 date and time, and date_exists (no for a date the calendar "
                            "lacks, such as 31 February)."),
             file),
         takeCsv},
        {QCommandLineOption(
             QStringLiteral("century"),
             QuorvelCli::tr("Century of the two-digit years in the CSV (default 20: 06 is 2006)."),
             QStringLiteral("cc"), QStringLiteral("20")),
         takeCentury},
        {QCommandLineOption(
             QStringLiteral("lock-wait"),
             QuorvelCli::tr("Seconds to wait for another quorvel-cli run that writes into one of "
                            "the same folders, 0 to %1 (default 10); then exit 1.")
                 .arg(LongestLockWait),
             QStringLiteral("s"), QStringLiteral("10")),
         takeLockWait},
        {QCommandLineOption(
             QStringLiteral("prefix-folder"),
             QuorvelCli::tr("Start each output's name with its dump's folder and name (b1/t18.hex "
                            "gives b1_t18_K340Hex_End.txt), so that dumps of one name from "
                            "several folders can share an output folder.")),
         takePrefixFolder},
        {QCommandLineOption(
             QStringLiteral("strict"),
             QuorvelCli::tr("Refuse a dump with lines whose checksum or byte count is wrong, or "
                            "without its end record, or with lines after it, or with data in "
                            "which no record is found, keeping the earlier outputs, instead of "
                            "warning about them.")),
         takeStrict},
        {QCommandLineOption(
             QStringLiteral("bom"),
             QuorvelCli::tr("Begin the --csv file with a UTF-8 byte-order mark, which some "
                            "spreadsheet programs need to show Chinese text.")),
         takeBom},
        {QCommandLineOption(
             QStringLiteral("merge"),
             QuorvelCli::tr("Take the good records of all dumps as one set for --csv, --rejects "
                            "and --daily, each record as often as the dump holding it most often "
                            "has it.")),
         takeMerge},
        {QCommandLineOption(QStringLiteral("from"),
                            QuorvelCli::tr("First day of the period (inclusive)."),
                            QStringLiteral("YYYY-MM-DD")),
         takeFrom},
        {QCommandLineOption(QStringLiteral("to"),
                            QuorvelCli::tr("Last day of the period (inclusive)."),
                            QStringLiteral("YYYY-MM-DD")),
         takeTo},
        {QCommandLineOption(
             QStringLiteral("daily"),
             QuorvelCli::tr("Write the daily attendance sheet to <file> (.csv: UTF-8 with a "
                            "byte-order mark; .xlsx: a workbook): date, id, name, first, last, "
                            "span, punches, times, flags, and the staff list's further columns."),
             file),
         takeDaily},
        {QCommandLineOption(
             QStringLiteral("staff"),
             QuorvelCli::tr("Staff list for --daily: CSV with a heading row, id and name first "
                            "(UTF-8 or GB18030); ids are compared without leading zeros."),
             file),
         takeStaff},
        {QCommandLineOption(
             QStringLiteral("staff-encoding"),
             QuorvelCli::tr("Read the staff list as utf-8 or gb18030 instead of telling its "
                            "encoding from the file."),
             QStringLiteral("encoding")),
         takeStaffEncoding},
        {QCommandLineOption(
             QStringLiteral("day-start"),
             QuorvelCli::tr("When the working day begins, HH:MM (default 00:00), for everyone "
                            "whose day_start the staff list leaves empty: a punch before it "
                            "belongs to the working day before, as a night shift's last punches "
                            "do."),
             QStringLiteral("HH:MM"), QStringLiteral("00:00")),
         takeDayStart},
        {QCommandLineOption(QStringLiteral("headings"),
                            QuorvelCli::tr("Language of the daily sheet's headings and flags: en "
                                           "(default) or zh."),
                            QStringLiteral("language"), QStringLiteral("en")),
         takeHeadings},
        {QCommandLineOption(
             QStringLiteral("repeat-minutes"),
             QuorvelCli::tr("Flag two punches less than this many minutes apart as a repeat "
                            "(0 to 1440, default 2)."),
             QStringLiteral("n"), QStringLiteral("2")),
         takeRepeatMinutes},
    };
}

} // namespace

// Made when first asked, once the language of the terminal is loaded.
const QList<BatchOption> &batchOptions()
{
    // The translated texts are fixed at the first call, so a language loaded later would not reach
    // them. The list then lives until the program ends, which keeps the returned reference valid.
    static const QList<BatchOption> options = makeOptions();
    return options;
}
