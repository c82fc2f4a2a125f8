/*
 * Turns the argument list into one BusRequest or one usage error before anything is sent. Qt's
 * parser splits the arguments; once help, version and repeated options are dealt with, the command
 * is looked up and each given option is handed to its function in the option table, which fills an
 * OptionReading. Whatever depends on several options or on the command's own argument is checked
 * last, when that reading is complete. The first error ends the parsing, so the user sees one
 * message at a time.
 */
#include "busrequest.h"
#include "clitext.h"

#include "busoptions.h"

#include <commandlinevalues.h>
#include <machinelist.h>
#include <roster.h>

#include <programlanguage.h>

#include <QCommandLineParser>

#include <algorithm>

namespace {

using Action = BusRequest::Action;

// A serial number is three bytes, two hexadecimal digits each.
constexpr int SerialTextLength = 6;

// Made when asked, once the language of the terminal is loaded.
QString description()
{
    // The defaults promised in this text are set elsewhere and must be changed together with it:
    // machine 18 and scan's 0-255 in takeTerminals(), delay 0 in takeSettings().
    return VardeckCli::tr(
        "Configures attendance terminals on a serial line as the Vardeck window does, byte for\n"
        "byte on the wire, one terminal or a whole bus at a time.\n"
        "\n"
        "Commands:\n"
        "  settings [--door] [--picture] [--punch-delay N] [--unlock-delay N] [--traditional]\n"
        "        Send the working settings (bell mode, simplified characters and delay 0 unless\n"
        "        given). Door access sends the unlock delay, the bell modes the punch delay.\n"
        "  renumber NEW\n"
        "        Give the terminal a new machine number. It goes out under address 99, which\n"
        "        every terminal takes: EVERY terminal on the line takes the new number, so only\n"
        "        run it with one terminal connected. Takes no list.\n"
        "  serial-read      Read each terminal's serial number.\n"
        "  serial-write HEX6\n"
        "        Write a serial number: exactly six hexadecimal digits, two per byte.\n"
        "  logo FILE        Download the 512-byte boot logo from a logo text file.\n"
        "  scan [--wait MS] Find the machine numbers that answer (--machine, default 0-255) with\n"
        "        a serial number read, which changes nothing on a terminal; MS is the wait per\n"
        "        number (default 1000, as the windows).\n"
        "  list-ports       List this machine's serial ports.\n"
        "  log [--machine LIST] [--port TEXT] [--since DATE] [--last]\n"
        "        Print the operation log, newest last: every operation sent to a terminal, by\n"
        "        the window and by vardeck-cli. --port keeps the ports that contain TEXT, --since\n"
        "        takes 2026-03-01 or 2026-03-01T08:00 (local time unless an offset is given).\n"
        "        --last: one line per device and machine number, with the last settings frame\n"
        "        sent decoded and the last serial number known; every spelling of one port\n"
        "        (a link, localhost, tcp:// or rfc2217://) is one device. --port also keeps the\n"
        "        records of the device that TEXT names. The log is $VARDECK_LOG if set, else\n"
        "        $XDG_STATE_HOME/attendance-tools/operations.jsonl (~/.local/state/...).\n"
        "\n"
        "Every value is taken exactly as written: whole numbers in digits alone (no sign, no "
        "blank,\n"
        "no fraction), each option at most once; anything else is a usage error.\n"
        "\n"
        "--machine takes one number or a list with ranges, such as 1-40,45: settings, the serial\n"
        "number commands and the logo then run on each terminal in turn, one line each (machine\n"
        "number, outcome, time taken), and a summary line.\n"
        "\n"
        "--roster FILE works on the terminals a roster lists instead of --port and --machine: a\n"
        "CSV file with a header row naming the columns port, machine (a number or a list) and\n"
        "optionally name (a building or place); # starts a comment line. The terminals of one\n"
        "port are worked one after another, the ports side by side; --only TEXT keeps the rows\n"
        "whose name contains TEXT. Settings, the serial number commands and the logo take it.\n"
        "\n"
        "Every frame sent is logged with its port and its device. A log that cannot be written\n"
        "(no regular file, a link, a full disk) is warned of at every run; with --require-log\n"
        "nothing is sent then. SIGINT or SIGTERM stops a run after the frame on the line: what\n"
        "went out is logged as interrupted and the summary so far is printed.\n"
        "\n"
        "Exit status: 0 when every terminal answered (scan: when any did), 1 when one did not,\n"
        "the port failed or --require-log found no log, 2 for a usage error, 130 or 143 when\n"
        "stopped by SIGINT or SIGTERM.");
}

// Ties the word typed by the user to its action and to the exact number of arguments that must
// follow it.
struct CommandName
{
    QString name;
    Action action;
    int arguments;
};

// The argument count is a guarantee for the code further on: parseBusRequest() refuses any other
// number, so the functions for renumber, serial-write and logo can rely on their argument being
// there. The names must match those of commandName(), which usage messages print.
const QList<CommandName> Commands{
    {QStringLiteral("settings"), BusRequest::Action::Settings, 0},
    {QStringLiteral("renumber"), BusRequest::Action::Renumber, 1},
    {QStringLiteral("serial-read"), BusRequest::Action::SerialRead, 0},
    {QStringLiteral("serial-write"), BusRequest::Action::SerialWrite, 1},
    {QStringLiteral("logo"), BusRequest::Action::Logo, 1},
    {QStringLiteral("scan"), BusRequest::Action::Scan, 0},
    {QStringLiteral("list-ports"), BusRequest::Action::ListPorts, 0},
    {QStringLiteral("log"), BusRequest::Action::Log, 0},
};

// A flag given twice is as much a slip as a value given twice: the help says "at most once".
QString repeatedFlagError(const QCommandLineParser &parser)
{
    // Qt lists a name once for every time it was typed, so --door --door gives a count of 2 and an
    // error. The count goes by one name per option; a flag with an alias would need both names
    // added up.
    const QStringList given = parser.optionNames();
    for (const BusOption &option : busOptions()) {
        // Options with a value are covered by repeatedOptionError(), which parseBusRequest() calls
        // first.
        if (option.takesValue())
            continue;
        const qsizetype times = given.count(option.name());
        if (times > 1)
            return VardeckCli::tr("--%1 is given %2 times; each option is taken at most once")
                .arg(option.name())
                .arg(times);
    }
    return {};
}

// Fills in the error alone; the request beside it stays as constructed and carries nothing of what
// was read so far.
BusRequestResult usage(const QString &error)
{
    BusRequestResult result;
    result.usageError = error;
    return result;
}

// The terminals to work on: a roster's, or those of --port and --machine.
QString takeTerminals(OptionReading &reading)
{
    BusRequest &request = reading.request;
    // Commands that cannot work from a roster do not get here with one, because the option table
    // has already refused --roster for them.
    if (!reading.rosterPath.isEmpty()) {
        if (reading.portGiven || reading.machineGiven)
            return VardeckCli::tr(
                "--roster names the ports and machine numbers: no --port or --machine with it");
        // The file is read during parsing, so a roster that cannot be used ends as a usage error
        // before any port is worked on. The filter is applied in the same step.
        const vardeck::Roster roster = vardeck::readRoster(reading.rosterPath, reading.onlyText);
        if (!roster.error.isEmpty())
            return VardeckCli::tr("--roster %1: %2").arg(reading.rosterPath, roster.error);
        // A roster fills only this field: the request's single port and its machine list keep
        // their initial values.
        request.roster = roster.rows;
        return {};
    }
    // Reached only without a roster, where a name filter would have nothing to act on and silently
    // ignoring it could widen the work the user meant to narrow.
    if (reading.onlyGiven)
        return VardeckCli::tr("--only chooses rows of a --roster");
    // A port has no default, unlike the machine number: a guess could send frames to the wrong
    // line.
    if (!reading.portGiven)
        return VardeckCli::tr("--port is needed: the serial port of the line");
    // The default runs through takeMachines() as if typed, so the request is filled in the same
    // way. Scan searches every possible number, while the other commands address the single
    // machine 18.
    if (!reading.machineGiven)
        return takeMachines(request.action == Action::Scan ? QStringLiteral("0-255")
                                                           : QStringLiteral("18"),
                            reading);
    return {};
}

// Door access sends the unlock delay, the bell modes the punch delay; the other is not sent.
QString takeSettings(OptionReading &reading)
{
    vardeck::TerminalSettings &settings = reading.request.settings;
    const bool unlock = vardeck::delayBoxFor(settings.doorAccess) == vardeck::DelayBox::UnlockDelay;
    // A delay that was not given counts as 0. With --door --punch-delay 5 the unlock delay is
    // chosen, it is absent, and 0 is sent; the 5 only causes the warning below.
    settings.delay = (unlock ? reading.unlockDelay : reading.punchDelay).value_or(0);
    // Tests whether the other delay was given, not what it holds, so --punch-delay 0 together with
    // --door warns as well. It is a warning and no usage error: the request stays valid and the
    // command goes on.
    if (unlock ? reading.punchDelay : reading.unlockDelay)
        reading.request.warnings << (unlock ? VardeckCli::tr("--punch-delay is not sent: door "
                                                             "access sends the unlock-delay")
                                            : VardeckCli::tr("--unlock-delay is not sent: the bell "
                                                             "mode sends the punch-delay"));
    return {};
}

QString takeRenumber(const QString &argument, OptionReading &reading)
{
    // A list suggests that several terminals are each addressed in turn, which renumber cannot do.
    // A single --machine number is accepted.
    if (reading.machineIsList)
        return VardeckCli::tr("renumber takes no --machine list: every terminal on the line "
                              "takes the new number");
    const std::optional<quint8> number = exactByte(argument);
    if (!number)
        return VardeckCli::tr("renumber NEW: one whole number from 0 to 255, not \"%1\"; every "
                              "terminal on the line takes it")
            .arg(argument);
    reading.request.newMachineNumber = *number;
    return {};
}

QString takeSerialWrite(const QString &argument, OptionReading &reading)
{
    // Demands the full length, so a shorter text is refused and not padded: A1B2C passes neither
    // as five digits nor as 0A1B2C.
    if (!attendance::isExactHexDigits(argument, SerialTextLength))
        return VardeckCli::tr("serial-write HEX6: exactly %1 hexadecimal digits (0-9, A-F), two "
                              "per byte, not \"%2\"")
            .arg(SerialTextLength)
            .arg(argument);
    // Kept as text; this step only makes sure that it consists of three pairs of digits.
    reading.request.serialText = argument;
    return {};
}

// What the command itself needs, after its options.
QString takeCommand(const QString &argument, OptionReading &reading)
{
    // Neither of these two commands sends to a terminal, so they must return before
    // takeTerminals(), which would otherwise insist on --port. Log therefore also gets no default
    // machine list. Both switches name every action instead of using a default, so that a compiler
    // can point out a newly added one.
    switch (reading.request.action) {
    case Action::ListPorts:
    case Action::Log:
        return {};
    case Action::Settings:
    case Action::Renumber:
    case Action::SerialRead:
    case Action::SerialWrite:
    case Action::Logo:
    case Action::Scan:
        break;
    }
    // Comes before the command's own argument, so a missing port is reported ahead of a bad serial
    // number. It also completes the machine list that takeRenumber() asks about.
    if (const QString error = takeTerminals(reading); !error.isEmpty())
        return error;
    switch (reading.request.action) {
    case Action::Settings:
        return takeSettings(reading);
    case Action::Renumber:
        return takeRenumber(argument, reading);
    case Action::SerialWrite:
        return takeSerialWrite(argument, reading);
    case Action::Logo:
        // Only the path is stored; the logo file is not opened or checked while parsing.
        reading.request.logoPath = argument;
        break;
    case Action::SerialRead:
    case Action::Scan:
    case Action::ListPorts:
    case Action::Log:
        break;
    }
    return {};
}

} // namespace

BusRequestResult parseBusRequest(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption(); // -v and --version
    // Points into the list that busOptions() keeps for the whole run, so the addresses stay valid
    // after the loop.
    QList<const QCommandLineOption *> valueOptions;
    for (const BusOption &option : busOptions()) {
        parser.addOption(option.option);
        if (option.takesValue())
            valueOptions << &option.option;
    }
    parser.addPositionalArgument(QStringLiteral("command"),
                                 VardeckCli::tr("settings, renumber, serial-read, serial-write, "
                                                "logo, scan, list-ports or log."),
                                 VardeckCli::tr("COMMAND [ARGUMENT]"));

    // parse() only reports failure, whereas process() would print the error and exit by itself;
    // the caller gets a usage error instead. The price is that help and version have to be handled
    // by hand below.
    if (!parser.parse(arguments)) {
        // In renumber -5 Qt takes the -5 for an unknown option, and its own message would puzzle
        // the user. The command is searched for in the raw arguments because the positional ones
        // are evaluated only after a successful parse.
        if (const auto negative = attendance::negativeNumberArgument(arguments)) {
            // The values of options were taken with them; a lone negative number is the
            // command's argument.
            if (arguments.contains(QStringLiteral("serial-write")))
                return usage(VardeckCli::tr("\"%1\" is a negative number: serial-write HEX6 is "
                                            "a serial number of exactly %2 hexadecimal digits "
                                            "(0-9, A-F), two per byte")
                                 .arg(*negative)
                                 .arg(SerialTextLength));
            return usage(VardeckCli::tr("\"%1\" is a negative number: machine numbers, delays and "
                                        "renumber NEW are whole numbers from 0 to 255")
                             .arg(*negative));
        }
        return usage(parser.errorText());
    }
    // Help and version end the program here. They come before the command checks, so --help works
    // without a command, but after the parse, so an unknown option beside it is still an error.
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        attendance::showVersionAndExit();
    // Must come before values are fetched: parser.value() returns only the last of several, and an
    // earlier --machine would vanish without notice.
    if (const QString repeated = attendance::repeatedOptionError(parser, valueOptions);
        !repeated.isEmpty())
        return usage(repeated);
    if (const QString repeated = repeatedFlagError(parser); !repeated.isEmpty())
        return usage(repeated);

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usage(VardeckCli::tr("no command given"));
    const auto command = std::find_if(Commands.begin(), Commands.end(), [&](const auto &c) {
        // The match is exact and case-sensitive, so Settings or an abbreviation is an unknown
        // command.
        return c.name == positional.constFirst();
    });
    if (command == Commands.end())
        return usage(VardeckCli::tr("unknown command \"%1\"").arg(positional.constFirst()));
    // The first positional is the command itself and is not counted: renumber 19 20 has two
    // arguments where one is allowed.
    if (positional.size() - 1 != command->arguments)
        return usage(
            VardeckCli::tr("%1 takes %2 argument(s)").arg(command->name).arg(command->arguments));

    OptionReading reading;
    // Has to be set before the loop, since takePort() and takeMachines() look at the action to
    // decide where their value goes.
    reading.request.action = command->action;
    for (const BusOption &option : busOptions()) {
        if (!parser.isSet(option.option))
            continue;
        // Checked before the value is looked at, so scan --punch-delay abc is told that the option
        // belongs to settings and not that abc is no number.
        if (!option.takenBy.isEmpty() && !option.takenBy.contains(command->action))
            return usage(VardeckCli::tr("--%1 belongs to %2, not to %3")
                             .arg(option.name(), commandNames(option.takenBy), command->name));
        // For a flag the value is an empty string, which its function ignores.
        if (const QString error = option.take(parser.value(option.option), reading);
            !error.isEmpty())
            return usage(error);
    }
    // The count check above ensures that index 1 exists whenever the command takes an argument;
    // the others get an empty string that takeCommand() does not use.
    const QString argument = command->arguments > 0 ? positional.at(1) : QString();
    if (const QString error = takeCommand(argument, reading); !error.isEmpty())
        return usage(error);
    // An empty error marks success; warnings collected on the way, such as the one for an unused
    // delay, travel inside the request.
    return {reading.request, {}};
}
