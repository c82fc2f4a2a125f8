/*
 * Turns the command line of the batch extractor into a settled set of options or into one usage
 * error, of which the first found is reported. Control runs in stages that rely on each other:
 * parsing, help and version, repeated options, reading each value, and last the checks between
 * options. The option table drives both the parser's set-up and the reading of values, so the
 * stages share one list of options. Each check returns a message, where empty means no objection,
 * and nothing here opens a dump or writes a file.
 */
#include "batchoptions.h"
#include "batchoptiontable.h"
#include "clitext.h"

#include <commandlinevalues.h>
#include <period.h>

#include <programlanguage.h>

#include <QCommandLineParser>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

namespace {

// Made when asked, once the language of the terminal is loaded.
QString description()
{
    // The adjacent literals join into one string, so lines break where \n stands and not where a
    // literal ends. The whole text is a single translation key: changing one character of it loses
    // its translation until the catalogue follows.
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

// Which mistake a command line with several is told of depends on the order of the checks: the
// options named here go first, the others follow in the order of --help. Values given twice are
// looked for before any value is read. --kind is read before --machine, whose numbers it bounds,
// and --from before --to.
constexpr std::array RepeatOrder{
    "kind",  "output", "rejects",        "csv",       "century",  "from",          "to",
    "daily", "staff",  "staff-encoding", "day-start", "headings", "repeat-minutes"};
constexpr std::array ValueOrder{"kind",      "machine", "lock-wait",      "century",
                                "from",      "to",      "repeat-minutes", "staff-encoding",
                                "day-start", "headings"};

// The table's options with those named in `first` in front, in their order.
QList<const BatchOption *> optionsInOrder(std::span<const char *const> first)
{
    // The result holds pointers into this list, so the list has to outlive the call and stay
    // unchanged while they are in use.
    const QList<BatchOption> &table = batchOptions();
    QList<const BatchOption *> ordered;
    for (const char *name : first) {
        const auto named = [name](const BatchOption &option) {
            return option.name() == QLatin1String(name);
        };
        const auto found = std::find_if(table.begin(), table.end(), named);
        // A name missing from the table stops a debug build. In a release build it is passed over,
        // and the option it was meant for keeps its place in table order.
        Q_ASSERT_X(found != table.end(), "optionsInOrder", name);
        if (found != table.end())
            ordered << &*found;
    }
    // The search compares addresses, so an option already placed in front is not added a second
    // time and the rest keep the table's order.
    for (const BatchOption &option : table) {
        if (!ordered.contains(&option))
            ordered << &option;
    }
    return ordered;
}

// A second --machine would silently win over the first; a list in one of them is what is meant.
QString repeatedMachineError(const QStringList &values)
{
    // The three texts go in with one arg() call, so a value that itself contains %1 is left as
    // typed. With 12 and 13 given separately the message counts 2, quotes "12", "13" and suggests
    // the two joined as one list.
    return QuorvelCli::tr("--machine is given %1 times (\"%2\"); give it once, with one number "
                          "for every dump or a list of one per dump such as %3")
        .arg(QString::number(values.size()), values.join(QStringLiteral("\", \"")),
             values.join(MachineSeparator));
}

// Every value is given at most once, since the last would silently win; a flag may be repeated.
QString repeatError(const QCommandLineParser &parser)
{
    // Checked ahead of the others because it has a message of its own; that is why RepeatOrder
    // does not name it.
    if (const QStringList machines = parser.values(QStringLiteral("machine")); machines.size() > 1)
        return repeatedMachineError(machines);
    QList<const QCommandLineOption *> once;
    for (const BatchOption *option : optionsInOrder(RepeatOrder)) {
        if (option->takesValue())
            once << &option->option;
    }
    return attendance::repeatedOptionError(parser, once);
}

// Fills `options` as it goes and stops at the first refused value, so after an error `options` is
// half filled and must not be used. An option that was not given is skipped and keeps its default.
// value() returns the last of several values, which is sound here because repeatError() has
// already run.
QString takeOptions(const QCommandLineParser &parser, BatchOptions &options)
{
    for (const BatchOption *option : optionsInOrder(ValueOrder)) {
        if (!parser.isSet(option->option))
            continue;
        if (const QString error = option->take(parser.value(option->option), options);
            !error.isEmpty())
            return error;
    }
    return {};
}

// Asks whether an option was typed, not what its value is. A name unknown to the parser counts as
// not given, so a misspelt name in a caller's list would quietly switch that check off.
bool anyGiven(const QCommandLineParser &parser, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&parser](const char *name) { return parser.isSet(QLatin1String(name)); });
}

QString dumpsError(const BatchOptions &options)
{
    // The empty case comes first, so that a list of machine numbers without any dump is told of
    // the missing dump and not of a wrong count. A list of 2 numbers with 3 dumps is refused
    // below, since numbers and dumps pair up by position.
    if (options.dumps.isEmpty())
        return QuorvelCli::tr("no dump given");
    if (options.machinePerDump() && options.machineTexts.size() != options.dumps.size())
        return QuorvelCli::tr("--machine \"%1\" has %2 numbers, but a list has one per dump, in "
                              "their order (dumps given: %3); or give one number for every dump")
            .arg(options.machineTexts.join(MachineSeparator),
                 QString::number(options.machineTexts.size()),
                 QString::number(options.dumps.size()));
    return {};
}

// The daily sheet's file and the options that only shape it.
QString sheetError(const QCommandLineParser &parser, const BatchOptions &options)
{
    const QString &daily = options.dailyPath;
    // The ending decides, in either case of letters: March.CSV passes and march.txt is refused.
    if (!daily.isEmpty() && !quorvel::isWorkbookPath(daily) &&
        !daily.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return QuorvelCli::tr("--daily is a file ending in .csv or .xlsx, not \"%1\"").arg(daily);
    const bool sheet = parser.isSet(QStringLiteral("daily"));
    if (!sheet && anyGiven(parser, {"staff", "repeat-minutes"}))
        return QuorvelCli::tr("--staff and --repeat-minutes go with --daily");
    if (!sheet && anyGiven(parser, {"day-start", "headings"}))
        return QuorvelCli::tr("--day-start and --headings go with --daily");
    // The checks above have already tied --staff to --daily, so asking for --staff here asks for
    // --daily as well.
    if (options.staffEncoding && !parser.isSet(QStringLiteral("staff")))
        return QuorvelCli::tr("--staff-encoding goes with --staff");
    return {};
}

// What the options ask of each other and of the dumps, once each has been taken.
QString settledError(const QCommandLineParser &parser, const BatchOptions &options)
{
    // Counts how many of the three paths equal the name for standard output; two of them there
    // would mix their rows in one stream.
    if (QStringList{options.rejectsPath, options.csvPath, options.dailyPath}.count(
            StandardOutputName) > 1)
        return QuorvelCli::tr("only one of --rejects, --csv and --daily can go to standard output");
    if (const QString error = dumpsError(options); !error.isEmpty())
        return error;
    if (options.kind == quorvel::OutputKind::StandardData &&
        anyGiven(parser, {"rejects", "csv", "merge", "from", "to", "daily"}))
        return QuorvelCli::tr("--rejects, --csv, --merge, --from, --to and --daily "
                              "need records: use --kind k340 or k560");
    if (const QString error = sheetError(parser, options); !error.isEmpty())
        return error;
    // A byte order mark belongs at the start of a text file; a workbook is a zip archive and has
    // no place for one.
    if (options.csvByteOrderMark &&
        (options.csvPath.isEmpty() || quorvel::isWorkbookPath(options.csvPath)))
        return QuorvelCli::tr("--bom goes with a --csv file that is no .xlsx");
    return {};
}

// Meant for use after a failed parse. The parser takes a stray -5 for an option called 5 and would
// complain of an unknown option, so a negative number gets its own explanation first.
QString parseError(const QCommandLineParser &parser, const QStringList &arguments)
{
    const auto negative = attendance::negativeNumberArgument(arguments);
    return negative ? QuorvelCli::tr("\"%1\" is a negative number: --machine and --century are "
                                     "whole numbers from 0 up")
                          .arg(*negative)
                    : parser.errorText();
}

// Sets the error alone and leaves the options as constructed, the counterpart of the successful
// end of parseBatchOptions().
BatchOptionsResult usage(const QString &error)
{
    BatchOptionsResult result;
    result.usageError = error;
    return result;
}

} // namespace

// The first argument must be the program's name, as in QCoreApplication::arguments(), because the
// parser skips it.
BatchOptionsResult parseBatchOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption(); // -v and --version
    // Help and version are registered before these, and the parser refuses a name that is already
    // taken, so a table entry must not reuse one of theirs.
    for (const BatchOption &option : batchOptions())
        parser.addOption(option.option);
    parser.addPositionalArgument(QStringLiteral("dump"), QuorvelCli::tr("Dump files (.hex)."),
                                 QStringLiteral("DUMP..."));

    // parse() hands a failure back, where process() would print it and end the program itself. An
    // unknown option beside --help is therefore reported as an error.
    if (!parser.parse(arguments))
        return usage(parseError(parser, arguments));
    // showHelp() does not return. It stands before the checks below so that --help works without a
    // dump.
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        attendance::showVersionAndExit();
    if (const QString error = repeatError(parser); !error.isEmpty())
        return usage(error);
    BatchOptions options;
    options.dumps = parser.positionalArguments();
    if (const QString error = takeOptions(parser, options); !error.isEmpty())
        return usage(error);
    if (const QString error = settledError(parser, options); !error.isEmpty())
        return usage(error);
    BatchOptionsResult result;
    result.options = options;
    return result;
}

// Looks at the name alone, so the file need not exist: March.XLSX is a workbook, march.xlsx.csv is
// not.
bool isWorkbookPath(const QString &path)
{
    return path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
}
