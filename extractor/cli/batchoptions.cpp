#include "batchoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

constexpr int LastCentury = 99;

const QString Description = QStringLiteral(
    "Extracts attendance terminal memory dumps (Intel HEX) as the Quorvel window does, for one\n"
    "or many dumps at a time.\n"
    "\n"
    "Kinds: 'standard' writes every line's data to a text file named after the time of day\n"
    "(hhmmss.txt); 'k340' and 'k560' rebuild and check the punch records and write the good ones\n"
    "to K340Hex_End.txt or K560Hex_End.txt. The machine text is read as the window reads its\n"
    "machine number box (18 gives the K340 prefix 12 and the K560 prefix 018).\n"
    "\n"
    "Outputs go beside each dump, or into the folder given with -o. With one dump the files get\n"
    "the window's names; with several, each name starts with its dump's name and an underscore\n"
    "(march.hex gives march_K340Hex_End.txt). A name clash, or an output that would replace a\n"
    "dump, stops the run before anything is written.\n"
    "\n"
    "Prints one line per dump: lines read, good and bad records, the file written.\n"
    "\n"
    "Exit status: 0 when every dump was extracted, 1 when a dump was refused or failed (the\n"
    "reason on standard error; the other dumps are still done), 2 for a usage error.");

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

} // namespace

BatchOptionsResult parseBatchOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption(); // -v and --version
    const QCommandLineOption kind(
        QStringLiteral("kind"),
        QStringLiteral("Output kind: standard, k340 or k560 (default k340)."),
        QStringLiteral("kind"), QStringLiteral("k340"));
    const QCommandLineOption machine(QStringLiteral("machine"),
                                     QStringLiteral("Machine number text (default 18)."),
                                     QStringLiteral("text"), QStringLiteral("18"));
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Folder for the output files."),
                                    QStringLiteral("dir"));
    const QCommandLineOption json(
        QStringLiteral("json"),
        QStringLiteral("Print one JSON object per dump instead of the summary lines."));
    const QCommandLineOption rejects(
        QStringLiteral("rejects"),
        QStringLiteral("Write the bad records to <file>, one per line as DUMP:LINE: RECORD."),
        QStringLiteral("file"));
    const QCommandLineOption csv(
        QStringLiteral("csv"),
        QStringLiteral("Write the good records to <file> as CSV (UTF-8, CR LF): dump, line, "
                       "machine prefix, identifying digits, ISO 8601 date and time, and "
                       "date_exists (no for a date the calendar lacks, such as 31 February)."),
        QStringLiteral("file"));
    const QCommandLineOption century(
        QStringLiteral("century"),
        QStringLiteral("Century of the two-digit years in the CSV (default 20: 06 is 2006)."),
        QStringLiteral("cc"), QStringLiteral("20"));
    const QCommandLineOption strict(
        QStringLiteral("strict"),
        QStringLiteral("Refuse a dump with lines whose checksum or byte count is wrong, keeping "
                       "the earlier outputs, instead of warning about them."));
    parser.addOptions({kind, machine, output, json, rejects, csv, century, strict});
    parser.addPositionalArgument(QStringLiteral("dump"), QStringLiteral("Dump files (.hex)."),
                                 QStringLiteral("DUMP..."));

    BatchOptionsResult result;
    if (!parser.parse(arguments)) {
        result.usageError = parser.errorText();
        return result;
    }
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();

    BatchOptions options;
    const std::optional<quorvel::OutputKind> chosenKind = kindNamed(parser.value(kind));
    if (!chosenKind) {
        result.usageError =
            QStringLiteral("--kind is standard, k340 or k560, not \"%1\"").arg(parser.value(kind));
        return result;
    }
    options.kind = *chosenKind;
    options.machineText = parser.value(machine);
    options.outputFolder = parser.value(output);
    options.json = parser.isSet(json);
    options.strict = parser.isSet(strict);
    options.rejectsPath = parser.value(rejects);
    options.csvPath = parser.value(csv);
    options.dumps = parser.positionalArguments();

    bool isNumber = false;
    options.century = parser.value(century).toInt(&isNumber);
    if (!isNumber || options.century < 0 || options.century > LastCentury) {
        result.usageError = QStringLiteral("--century is a whole number from 0 to %1, not \"%2\"")
                                .arg(LastCentury)
                                .arg(parser.value(century));
        return result;
    }
    for (const QCommandLineOption *file : {&rejects, &csv}) {
        if (parser.isSet(*file) && parser.value(*file).isEmpty()) {
            result.usageError =
                QStringLiteral("--%1 needs a file name").arg(file->names().constFirst());
            return result;
        }
    }
    if (options.dumps.isEmpty()) {
        result.usageError = QStringLiteral("no dump given");
        return result;
    }
    if (options.kind == quorvel::OutputKind::StandardData &&
        (parser.isSet(rejects) || parser.isSet(csv))) {
        result.usageError =
            QStringLiteral("--rejects and --csv need records: use --kind k340 or k560");
        return result;
    }
    result.options = options;
    return result;
}
