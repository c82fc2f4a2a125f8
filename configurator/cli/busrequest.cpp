#include "busrequest.h"

#include <commandlinevalues.h>
#include <machinelist.h>
#include <portname.h>
#include <protocol.h>

#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A serial number is three bytes, two hexadecimal digits each.
constexpr int SerialTextLength = 6;
constexpr int LongestScanWaitMs = 1000;
constexpr int LargestByte = 255;
// A port number names one of the machine's serial ports: COM1 to COM256 on Windows, /dev/ttyS0
// to /dev/ttyS255 on Linux.
constexpr int LargestPortNumber = 256;

const QString Description = QStringLiteral(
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
    "        --last: one line per port and machine number, with the last settings frame sent\n"
    "        decoded and the last serial number known. The log is $VARDECK_LOG if set, else\n"
    "        $XDG_STATE_HOME/attendance-tools/operations.jsonl (~/.local/state/...).\n"
    "\n"
    "Every value is taken exactly as written: whole numbers in digits alone (no sign, no blank,\n"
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
    "Exit status: 0 when every terminal answered (scan: when any did), 1 when one did not or\n"
    "the port failed, 2 for a usage error.");

struct CommandName
{
    QString name;
    BusRequest::Action action;
    int arguments;
};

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

BusRequestResult usage(const QString &error)
{
    BusRequestResult result;
    result.usageError = error;
    return result;
}

std::optional<quint8> exactByte(const QString &text)
{
    const std::optional<qint64> value = attendance::exactWholeNumber(text, 0, LargestByte);
    return value ? std::optional<quint8>(quint8(*value)) : std::nullopt;
}

// The port as written, without blanks around it; a port number names one of the machine's
// serial ports, so a number beyond them is refused rather than taken as a device name.
QString portTextError(const QString &text)
{
    if (text != text.trimmed())
        return QStringLiteral("--port takes no blanks around the port, not \"%1\"").arg(text);
    const bool isNumber = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    if (isNumber && !attendance::exactWholeNumber(text, 1, LargestPortNumber))
        return QStringLiteral("--port: a port number is a whole number from 1 to %1, not \"%2\"")
            .arg(LargestPortNumber)
            .arg(text);
    return {};
}

// A date alone is its local midnight; a time without an offset is local time.
QDateTime sinceTime(const QString &text)
{
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dateAndTime(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?(Z|[+-]\\d{2}:\\d{2})?$"));
    if (dateOnly.match(text).hasMatch())
        return QDate::fromString(text, Qt::ISODate).startOfDay();
    if (dateAndTime.match(text).hasMatch())
        return QDateTime::fromString(text, Qt::ISODateWithMs);
    return {};
}

} // namespace

BusRequestResult parseBusRequest(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption(); // -v and --version
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Serial port, as the window's port box reads it: 1 is the first serial "
                       "port, a device name or path such as ttyUSB0, or a serial device server "
                       "as tcp://HOST:PORT or rfc2217://HOST:PORT."),
        QStringLiteral("port"));
    const QCommandLineOption machine(
        QStringLiteral("machine"),
        QStringLiteral("Machine number, or a list with ranges such as 1-40,45 (default 18; scan: "
                       "0-255)."),
        QStringLiteral("list"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("Print one JSON object per line instead."));
    const QCommandLineOption door(QStringLiteral("door"),
                                  QStringLiteral("settings: attendance with door access."));
    const QCommandLineOption picture(QStringLiteral("picture"),
                                     QStringLiteral("settings: show the boot picture."));
    const QCommandLineOption punchDelay(QStringLiteral("punch-delay"),
                                        QStringLiteral("settings: punch delay, 0-255 (bell)."),
                                        QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption unlockDelay(QStringLiteral("unlock-delay"),
                                         QStringLiteral("settings: unlock delay, 0-255 (door)."),
                                         QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption traditional(QStringLiteral("traditional"),
                                         QStringLiteral("settings: traditional characters."));
    const QCommandLineOption wait(QStringLiteral("wait"),
                                  QStringLiteral("scan: wait per machine number in ms, 1-1000."),
                                  QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption since(
        QStringLiteral("since"), QStringLiteral("log: only operations from this date or time on."),
        QStringLiteral("date"));
    const QCommandLineOption last(
        QStringLiteral("last"),
        QStringLiteral("log: each terminal's last settings and serial number."));
    const QCommandLineOption roster(
        QStringLiteral("roster"),
        QStringLiteral("A roster of ports and machine numbers to work on, instead of --port and "
                       "--machine."),
        QStringLiteral("file"));
    const QCommandLineOption only(
        QStringLiteral("only"), QStringLiteral("--roster: only the rows whose name contains TEXT."),
        QStringLiteral("text"));
    parser.addOptions({port, machine, json, door, picture, punchDelay, unlockDelay, traditional,
                       wait, since, last, roster, only});
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("settings, renumber, serial-read, serial-write, "
                                                "logo, scan, list-ports or log."),
                                 QStringLiteral("COMMAND [ARGUMENT]"));

    if (!parser.parse(arguments)) {
        if (const auto negative = attendance::negativeNumberArgument(arguments))
            return usage(QStringLiteral("\"%1\" is a negative number: machine numbers, delays and "
                                        "renumber NEW are whole numbers from 0 to 255")
                             .arg(*negative));
        return usage(parser.errorText());
    }
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();
    if (const QString repeated = attendance::repeatedOptionError(
            parser, {&port, &machine, &punchDelay, &unlockDelay, &wait, &since, &roster, &only});
        !repeated.isEmpty())
        return usage(repeated);

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usage(QStringLiteral("no command given"));
    const auto command = std::find_if(Commands.begin(), Commands.end(), [&](const auto &c) {
        return c.name == positional.constFirst();
    });
    if (command == Commands.end())
        return usage(QStringLiteral("unknown command \"%1\"").arg(positional.constFirst()));
    if (positional.size() - 1 != command->arguments)
        return usage(
            QStringLiteral("%1 takes %2 argument(s)").arg(command->name).arg(command->arguments));
    const QString argument = command->arguments > 0 ? positional.at(1) : QString();

    BusRequest request;
    request.action = command->action;
    request.json = parser.isSet(json);
    using Action = BusRequest::Action;
    const bool settingsCommand = request.action == Action::Settings;
    for (const QCommandLineOption *option :
         {&door, &picture, &punchDelay, &unlockDelay, &traditional}) {
        if (!settingsCommand && parser.isSet(*option))
            return usage(QStringLiteral("--%1 belongs to settings, not to %2")
                             .arg(option->names().constLast(), command->name));
    }
    if (request.action != Action::Scan && parser.isSet(wait))
        return usage(QStringLiteral("--wait belongs to scan, not to %1").arg(command->name));
    if (request.action != Action::Log) {
        for (const QCommandLineOption *option : {&since, &last})
            if (parser.isSet(*option))
                return usage(QStringLiteral("--%1 belongs to log, not to %2")
                                 .arg(option->names().constFirst(), command->name));
    }
    if (parser.isSet(only) && !parser.isSet(roster))
        return usage(QStringLiteral("--only chooses rows of a --roster"));
    const QList<Action> rosterActions{Action::Settings, Action::SerialRead, Action::SerialWrite,
                                      Action::Logo};
    if (parser.isSet(roster)) {
        if (!rosterActions.contains(request.action))
            return usage(QStringLiteral("%1 takes no --roster").arg(command->name));
        if (parser.isSet(port) || parser.isSet(machine))
            return usage(QStringLiteral(
                "--roster names the ports and machine numbers: no --port or --machine with it"));
    }
    if (request.action == Action::ListPorts)
        return {request, {}};
    if (request.action == Action::Log) {
        BusRequest::LogQuery &query = request.logQuery;
        query.portText = parser.value(port);
        query.last = parser.isSet(last);
        if (parser.isSet(machine)) {
            if (!vardeck::isExactMachineList(parser.value(machine)))
                return usage(QStringLiteral("--machine is a machine number from 0 to 255 or a "
                                            "list such as 1-40,45, not \"%1\"")
                                 .arg(parser.value(machine)));
            const vardeck::MachineList machines = vardeck::parseMachineList(parser.value(machine));
            if (!machines.error.isEmpty())
                return usage(QStringLiteral("--machine: %1").arg(machines.error));
            query.machines = machines.numbers;
        }
        if (parser.isSet(since)) {
            query.since = sinceTime(parser.value(since));
            if (!query.since.isValid())
                return usage(QStringLiteral("--since takes a date such as 2026-03-01 or a time "
                                            "such as 2026-03-01T08:00, not \"%1\"")
                                 .arg(parser.value(since)));
        }
        return {request, {}};
    }

    vardeck::MachineList machines;
    if (parser.isSet(roster)) {
        const vardeck::Roster read = vardeck::readRoster(parser.value(roster), parser.value(only));
        if (!read.error.isEmpty())
            return usage(QStringLiteral("--roster %1: %2").arg(parser.value(roster), read.error));
        request.roster = read.rows;
    } else {
        if (!parser.isSet(port))
            return usage(QStringLiteral("--port is needed: the serial port of the line"));
        if (const QString error = portTextError(parser.value(port)); !error.isEmpty())
            return usage(error);
        const vardeck::PortChoice choice = vardeck::choosePort(parser.value(port));
        if (!choice.error.isEmpty())
            return usage(QStringLiteral("--port: %1").arg(choice.error.line()));
        request.port = choice;

        const QString defaultMachines =
            request.action == Action::Scan ? QStringLiteral("0-255") : QStringLiteral("18");
        const QString machineText = parser.isSet(machine) ? parser.value(machine) : defaultMachines;
        if (!vardeck::isExactMachineList(machineText))
            return usage(QStringLiteral("--machine is a machine number from 0 to 255 or a list "
                                        "such as 1-40,45, in digits, commas and hyphens alone, "
                                        "not \"%1\"")
                             .arg(machineText));
        machines = vardeck::parseMachineList(machineText);
        if (!machines.error.isEmpty())
            return usage(QStringLiteral("--machine: %1").arg(machines.error));
        request.machines = machines.numbers;
    }

    switch (request.action) {
    case Action::Settings: {
        vardeck::TerminalSettings &settings = request.settings;
        settings.doorAccess = parser.isSet(door);
        settings.bootPicture = parser.isSet(picture);
        settings.traditional = parser.isSet(traditional);
        const bool unlock =
            vardeck::delayBoxFor(settings.doorAccess) == vardeck::DelayBox::UnlockDelay;
        const QCommandLineOption &used = unlock ? unlockDelay : punchDelay;
        const QCommandLineOption &unused = unlock ? punchDelay : unlockDelay;
        const std::optional<quint8> delay = exactByte(parser.value(used));
        if (!delay)
            return usage(QStringLiteral("--%1 is a whole number from 0 to 255, not \"%2\"")
                             .arg(used.names().constFirst(), parser.value(used)));
        settings.delay = *delay;
        if (parser.isSet(unused))
            request.warnings << QStringLiteral("--%1 is not sent: %2 sends the %3")
                                    .arg(unused.names().constFirst(),
                                         unlock ? QStringLiteral("door access")
                                                : QStringLiteral("the bell mode"),
                                         used.names().constFirst());
        break;
    }
    case Action::Renumber: {
        if (machines.isList)
            return usage(QStringLiteral("renumber takes no --machine list: every terminal on the "
                                        "line takes the new number"));
        const std::optional<quint8> number = exactByte(argument);
        if (!number)
            return usage(QStringLiteral("renumber NEW: one whole number from 0 to 255, not \"%1\"; "
                                        "every terminal on the line takes it")
                             .arg(argument));
        request.newMachineNumber = *number;
        break;
    }
    case Action::SerialWrite:
        if (!attendance::isExactHexDigits(argument, SerialTextLength))
            return usage(QStringLiteral("serial-write HEX6: exactly %1 hexadecimal digits (0-9, "
                                        "A-F), two per byte, not \"%2\"")
                             .arg(SerialTextLength)
                             .arg(argument));
        request.serialText = argument;
        break;
    case Action::Logo:
        request.logoPath = argument;
        break;
    case Action::Scan: {
        const std::optional<qint64> ms =
            attendance::exactWholeNumber(parser.value(wait), 1, LongestScanWaitMs);
        if (!ms)
            return usage(QStringLiteral("--wait is a whole number of ms from 1 to %1, not \"%2\"")
                             .arg(LongestScanWaitMs)
                             .arg(parser.value(wait)));
        request.scanWait = std::chrono::milliseconds(*ms);
        break;
    }
    case Action::SerialRead:
    case Action::ListPorts:
    case Action::Log:
        break;
    }
    return {request, {}};
}
