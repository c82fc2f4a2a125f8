/*
 * Checks the command line's options one by one and stores what they say. A table ties each option
 * to the commands that take it and to a function that puts its value into the shared OptionReading
 * or returns the usage error, an empty string meaning success. The request's action must be set
 * before these functions run, because port and machine texts are read differently for the log
 * command. Values that depend on other options, such as the two delays or a roster and its filter,
 * are only stored here and settled once every option has been read.
 */
#include "busoptions.h"
#include "clitext.h"

#include <commandlinevalues.h>
#include <machinelist.h>
#include <portname.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace {

using Action = BusRequest::Action;

constexpr int LongestScanWaitMs = 1000;
// Upper bound for exactByte(), whose cast to quint8 would wrap larger numbers: 256 would become 0.
constexpr int LargestByte = 255;

// The commands that work on a serial line. The log command is added to them for --port and
// --machine only, where both are filters on the records.
const QList<Action> LineCommands{Action::Settings,    Action::Renumber, Action::SerialRead,
                                 Action::SerialWrite, Action::Logo,     Action::Scan};
// Renumber is left out because its new number reaches every terminal on a line, and scan because
// it searches one line for numbers instead of working through known ones.
const QList<Action> RosterCommands{Action::Settings, Action::SerialRead, Action::SerialWrite,
                                   Action::Logo};

// A local time that the clocks skip when daylight saving begins (02:30 where they go from 02:00
// to 03:00) is read, by the usual rule, with the offset in force after the change; invalid when
// the zone has no such change there.
QDateTime localTime(const QDateTime &wallClock)
{
    // In a skipped hour the result may be invalid or moved to another time, so validity alone is
    // not enough: date and time must also come back unchanged.
    const QDateTime local(wallClock.date(), wallClock.time());
    if (local.isValid() && local.date() == wallClock.date() && local.time() == wallClock.time())
        return local;
    // The change that skipped this time is the first one after the day before, read in UTC.
    const QTimeZone::OffsetData after =
        QTimeZone::systemTimeZone().nextTransition(wallClock.addDays(-1));
    // A zone without any later change has no offset to borrow. Otherwise, where clocks go from
    // +01:00 to +02:00 at 02:00, a wall clock of 02:30 becomes 02:30+02:00, which is 00:30 UTC.
    if (!after.atUtc.isValid())
        return {};
    return QDateTime(wallClock.date(), wallClock.time(), QTimeZone(after.offsetFromUtc));
}

// A date alone is its local midnight; a time without an offset is local time.
QDateTime sinceTime(const QString &text)
{
    // The patterns fix the shape of the text, and the Qt parsers then judge the values: 2026-02-30
    // matches dateOnly but yields an invalid date and so an invalid time, which takeSince()
    // reports.
    static const QRegularExpression dateOnly(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dateAndTime(QStringLiteral(
        "^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,3})?)?(Z|[+-]\\d{2}:\\d{2})?$"));
    // Needs a sign or Z before the end, so the minutes of 2026-03-01T08:00 are not mistaken for an
    // offset.
    static const QRegularExpression offset(QStringLiteral("(Z|[+-]\\d{2}:\\d{2})$"));
    if (dateOnly.match(text).hasMatch())
        return QDate::fromString(text, Qt::ISODate).startOfDay();
    if (!dateAndTime.match(text).hasMatch())
        return {};
    // An offset already fixes the instant, so the detour through the local zone and its skipped
    // hours is not needed.
    if (offset.match(text).hasMatch())
        return QDateTime::fromString(text, Qt::ISODateWithMs);
    // Read first as a time in UTC, which has every time of the day, then placed in local time.
    const QDateTime wallClock = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODateWithMs);
    return wallClock.isValid() ? localTime(wallClock) : QDateTime();
}

// Like the other flags, it gets an empty value, ignores it and cannot fail.
QString takeJson(const QString &, OptionReading &reading)
{
    reading.request.json = true;
    return {};
}

QString takeRequireLog(const QString &, OptionReading &reading)
{
    reading.request.requireLog = true;
    return {};
}

QString takeDoor(const QString &, OptionReading &reading)
{
    reading.request.settings.doorAccess = true;
    return {};
}

QString takePicture(const QString &, OptionReading &reading)
{
    reading.request.settings.bootPicture = true;
    return {};
}

QString takeTraditional(const QString &, OptionReading &reading)
{
    reading.request.settings.traditional = true;
    return {};
}

// Both texts go into one arg() call, so a percent sign followed by a digit in the user's value is
// printed as typed and not filled in as a placeholder.
QString delayError(const QString &option, const QString &value)
{
    return VardeckCli::tr("--%1 is a whole number from 0 to 255, not \"%2\"").arg(option, value);
}

QString takePunchDelay(const QString &value, OptionReading &reading)
{
    // Kept apart from the settings because only one of the two delays is sent, and which one
    // depends on --door; takeSettings() decides. An empty optional after a successful reading
    // means that the option was not given, since a bad value ends the parsing here.
    reading.punchDelay = exactByte(value);
    return reading.punchDelay ? QString() : delayError(QStringLiteral("punch-delay"), value);
}

QString takeUnlockDelay(const QString &value, OptionReading &reading)
{
    reading.unlockDelay = exactByte(value);
    return reading.unlockDelay ? QString() : delayError(QStringLiteral("unlock-delay"), value);
}

QString takeWait(const QString &value, OptionReading &reading)
{
    // Zero is refused as well as anything above 1000. In the message the limit is filled in before
    // the user's text, so that a %1 or %2 inside that text stays as typed.
    const std::optional<qint64> ms = attendance::exactWholeNumber(value, 1, LongestScanWaitMs);
    if (!ms)
        return VardeckCli::tr("--wait is a whole number of ms from 1 to %1, not \"%2\"")
            .arg(LongestScanWaitMs)
            .arg(value);
    reading.request.scanWait = std::chrono::milliseconds(*ms);
    return {};
}

QString takeSince(const QString &value, OptionReading &reading)
{
    // The invalid time that sinceTime() returns for unusable text is stored first and then serves
    // as the error test; the request is dropped in that case.
    reading.request.logQuery.since = sinceTime(value);
    if (reading.request.logQuery.since.isValid())
        return {};
    return VardeckCli::tr("--since takes a date such as 2026-03-01 or a time such as "
                          "2026-03-01T08:00, not \"%1\"")
        .arg(value);
}

QString takeLast(const QString &, OptionReading &reading)
{
    reading.request.logQuery.last = true;
    return {};
}

QString takeRoster(const QString &value, OptionReading &reading)
{
    // Only the path is kept. The file is read in takeTerminals(), because --only, which comes
    // later in the table, has to be known by then.
    reading.rosterPath = value;
    return {};
}

QString takeOnly(const QString &value, OptionReading &reading)
{
    reading.onlyText = value;
    // Recorded separately so that --only with an empty text still counts as given and is refused
    // without a roster.
    reading.onlyGiven = true;
    return {};
}

// These spellings must agree with the Commands table of the request parser, since usage messages
// show them to the user as commands to type. The switch has no default, which lets a compiler warn
// when a new action lacks a name.
QString commandName(Action action)
{
    switch (action) {
    case Action::Settings:
        return QStringLiteral("settings");
    case Action::Renumber:
        return QStringLiteral("renumber");
    case Action::SerialRead:
        return QStringLiteral("serial-read");
    case Action::SerialWrite:
        return QStringLiteral("serial-write");
    case Action::Logo:
        return QStringLiteral("logo");
    case Action::Scan:
        return QStringLiteral("scan");
    case Action::ListPorts:
        return QStringLiteral("list-ports");
    case Action::Log:
        return QStringLiteral("log");
    }
    return {};
}

// The order here is the order of the help and also the order in which given options are checked,
// whatever their order on the command line, so it decides which of several errors is reported. A
// new option needs its commands (an empty list means every command) and a function that returns an
// empty string on success. The default values given to some options never pass through those
// functions, which run only for options the user typed.
QList<BusOption> makeOptions()
{
    const QList<Action> settings{Action::Settings};
    // Log shares --port and --machine with the line commands, but takePort() and takeMachines()
    // store them as search filters for it.
    const QList<Action> portAndMachine = LineCommands + QList<Action>{Action::Log};
    return {
        {QCommandLineOption(QStringLiteral("port"),
                            VardeckCli::tr("Serial port, as the window's port box reads it: 1 is "
                                           "the first serial port, a device name or path such as "
                                           "ttyUSB0, or a serial device server as tcp://HOST:PORT "
                                           "or rfc2217://HOST:PORT. log: the ports that contain "
                                           "this text."),
                            QStringLiteral("port")),
         portAndMachine, takePort},
        {QCommandLineOption(QStringLiteral("machine"),
                            VardeckCli::tr("Machine number, or a list with ranges such as 1-40,45 "
                                           "(default 18; scan: 0-255)."),
                            QStringLiteral("list")),
         portAndMachine, takeMachines},
        {QCommandLineOption(QStringLiteral("json"),
                            VardeckCli::tr("Print one JSON object per line instead.")),
         {},
         takeJson},
        {QCommandLineOption(QStringLiteral("require-log"),
                            VardeckCli::tr("Send nothing when the operation log cannot be "
                                           "written (exit status 1), for sites that audit.")),
         LineCommands, takeRequireLog},
        {QCommandLineOption(QStringLiteral("door"),
                            VardeckCli::tr("settings: attendance with door access.")),
         settings, takeDoor},
        {QCommandLineOption(QStringLiteral("picture"),
                            VardeckCli::tr("settings: show the boot picture.")),
         settings, takePicture},
        {QCommandLineOption(QStringLiteral("punch-delay"),
                            VardeckCli::tr("settings: punch delay, 0-255 (bell)."),
                            QStringLiteral("n"), QStringLiteral("0")),
         settings, takePunchDelay},
        {QCommandLineOption(QStringLiteral("unlock-delay"),
                            VardeckCli::tr("settings: unlock delay, 0-255 (door)."),
                            QStringLiteral("n"), QStringLiteral("0")),
         settings, takeUnlockDelay},
        {QCommandLineOption(QStringLiteral("traditional"),
                            VardeckCli::tr("settings: traditional characters.")),
         settings, takeTraditional},
        {QCommandLineOption(QStringLiteral("wait"),
                            VardeckCli::tr("scan: wait per machine number in ms, 1-1000."),
                            QStringLiteral("ms"), QStringLiteral("1000")),
         {Action::Scan},
         takeWait},
        {QCommandLineOption(QStringLiteral("since"),
                            VardeckCli::tr("log: only operations from this date or time on."),
                            QStringLiteral("date")),
         {Action::Log},
         takeSince},
        {QCommandLineOption(
             QStringLiteral("last"),
             VardeckCli::tr("log: each terminal's last settings and serial number.")),
         {Action::Log},
         takeLast},
        {QCommandLineOption(QStringLiteral("roster"),
                            VardeckCli::tr("A roster of ports and machine numbers to work on, "
                                           "instead of --port and --machine."),
                            QStringLiteral("file")),
         RosterCommands, takeRoster},
        {QCommandLineOption(QStringLiteral("only"),
                            VardeckCli::tr("--roster: only the rows whose name contains TEXT."),
                            QStringLiteral("text")),
         RosterCommands, takeOnly},
    };
}

} // namespace

const QList<BusOption> &busOptions()
{
    // Built at the first call and kept for the rest of the run, so the translated descriptions
    // stay in the language loaded at that moment: load the translation first. The parser also
    // keeps pointers to the elements while it works, which a list returned by value would leave
    // dangling.
    static const QList<BusOption> options = makeOptions();
    return options;
}

QString commandNames(const QList<BusRequest::Action> &actions)
{
    QStringList names;
    for (const Action action : actions)
        names << commandName(action);
    // An empty list gives an empty string and a single name stands alone, so takeLast() below has
    // at least two names to work on.
    if (names.size() < 2)
        return names.join(QString());
    // Taking the last name off first leaves the rest to be joined with commas: settings,
    // serial-read, serial-write and logo.
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + VardeckCli::tr(" and ") + last;
}

std::optional<quint8> exactByte(const QString &text)
{
    // Zero is a valid value, so callers must test whether the optional is set and not whether the
    // number is non-zero.
    const std::optional<qint64> value = attendance::exactWholeNumber(text, 0, LargestByte);
    return value ? std::optional<quint8>(quint8(*value)) : std::nullopt;
}

// The port as written, without blanks around it; a port number names one of the machine's
// serial ports, so a number beyond them is refused rather than taken as a device name. For log
// it is a text to look for.
QString takePort(const QString &value, OptionReading &reading)
{
    // Set before any check and for every command; takeTerminals() uses it to demand a port and to
    // refuse one beside a roster.
    reading.portGiven = true;
    if (reading.request.action == Action::Log) {
        reading.request.logQuery.portText = value;
        return {};
    }
    // Refused instead of trimmed, in keeping with the help's promise that values are taken exactly
    // as written.
    if (value != value.trimmed())
        return VardeckCli::tr("--port takes no blanks around the port, not \"%1\"").arg(value);
    if (vardeck::isPortNumberOutOfRange(value))
        return VardeckCli::tr("--port: a port number is a whole number from 1 to %1, not \"%2\"")
            .arg(vardeck::LargestPortNumber)
            .arg(value);
    const vardeck::PortChoice choice = vardeck::choosePort(value);
    // The port chooser reports its own error as a status message, from which only the one-line
    // form goes into the usage error.
    if (choice.error)
        return VardeckCli::tr("--port: %1").arg(cliMessage(*choice.error).line());
    reading.request.port = choice;
    return {};
}

// Also called by takeTerminals() with a default list when the user gave none, so defaults and
// typed lists take the same path into the request.
QString takeMachines(const QString &value, OptionReading &reading)
{
    reading.machineGiven = true;
    // Checks the way the list is written before parsing it; parseMachineList() can still refuse
    // the content with an error of its own.
    if (!vardeck::isExactMachineList(value))
        return VardeckCli::tr("--machine is a machine number from 0 to 255 or a list such as "
                              "1-40,45, in digits, commas and hyphens alone, not \"%1\"")
            .arg(value);
    const vardeck::MachineList machines = vardeck::parseMachineList(value);
    if (!machines.error.isEmpty())
        return VardeckCli::tr("--machine: %1").arg(machines.error);
    // Remembered for takeRenumber(), which accepts a single number but no list.
    reading.machineIsList = machines.isList;
    // For log the numbers narrow the records that are printed; for the other commands they are the
    // terminals to address.
    if (reading.request.action == Action::Log)
        reading.request.logQuery.machines = machines.numbers;
    else
        reading.request.machines = machines.numbers;
    return {};
}
