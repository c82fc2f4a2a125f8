/*
 * Turns the simulator's command line into a SimulatorOptions or an error text.
 * parseSimulatorOptions() declares the options and has the parser split the arguments, then reads
 * the plain numbers through a Reader, which leaves unset options at their defaults from Behaviour.
 * Checks for options that contradict or need one another follow, and the first failure ends the
 * parse. The options enter the result only after the last check, so a caller never gets half-read
 * ones.
 */
#include "simulatoroptions.h"
#include "clitext.h"

#include "terminalprotocol.h"

#include <programlanguage.h>

#include <QCommandLineParser>
#include <QRegularExpression>

#include <limits>

namespace termsim {

namespace {

// Two digits spell one byte, so the three bytes of a serial number take six.
constexpr int SerialTextLength = 2 * protocol::SerialNumberLength;
constexpr uint ByteMaximum = 255;

// The --fault help text spells these words out itself, so a change here needs the same change
// there.
const QString FaultSilent = QStringLiteral("silent");
const QString FaultWrong = QStringLiteral("wrong");
const QString FaultEarly = QStringLiteral("early");

// Decimal, or hexadecimal with a 0x prefix.
std::optional<uint> parseNumber(const QString &text, uint maximum)
{
    bool ok = false;
    // The prefix alone decides the base: "0x12" gives 18, and "012" gives 12, not an octal 10. An
    // empty text, a bare "0x", a negative number or one too big for uint leaves `ok` false.
    const uint value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                           ? text.mid(2).toUInt(&ok, 16)
                           : text.toUInt(&ok, 10);
    if (!ok || value > maximum)
        return std::nullopt;
    return value;
}

std::optional<QByteArray> parseSerialNumber(const QString &text)
{
    // fromHex() skips characters that are no hex digits instead of failing, so without this check
    // "0000GG" would pass as a serial number of two bytes.
    static const QRegularExpression serialDigits(
        QStringLiteral("^[0-9A-Fa-f]{%1}$").arg(SerialTextLength));
    if (!serialDigits.match(text).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(text.toLatin1());
}

// Reads "1=000001,3=000003" as terminal 1 with serial bytes 00 00 01 and terminal 3 with 00 00 03,
// in the order given. One bad pair rejects the whole text. split() keeps empty items, so an empty
// text or a trailing comma fails too, and a list that is returned holds at least one terminal.
// Repeated machine numbers are accepted.
std::optional<QList<Behaviour::BusTerminal>> parseBus(const QString &text)
{
    QList<Behaviour::BusTerminal> terminals;
    for (const QString &item : text.split(u',')) {
        const QStringList parts = item.split(u'=');
        if (parts.size() != 2)
            return std::nullopt;
        const std::optional<uint> number = parseNumber(parts[0], ByteMaximum);
        const std::optional<QByteArray> serial = parseSerialNumber(parts[1]);
        if (!number || !serial)
            return std::nullopt;
        terminals.append({quint8(*number), *serial});
    }
    return terminals;
}

// Keeps the message of a failed read, so that number() calls can be chained with || and the error
// fetched once afterwards. It refers to the parser without copying it, so the parser must outlive
// it.
class Reader
{
public:
    explicit Reader(const QCommandLineParser &parser)
        : parser(parser)
    {}

    // Reads a whole number option into `target`; false (with the error noted) when it is bad.
    template<typename T> bool number(const QString &name, T &target, uint minimum, uint maximum)
    {
        // An unset option counts as success and leaves `target` alone, which is how the defaults
        // survive.
        if (!parser.isSet(name))
            return true;
        const std::optional<uint> value = parseNumber(parser.value(name), maximum);
        // parseNumber() has checked the upper limit already, so only the lower one is left.
        if (!value || *value < minimum) {
            error = TerminalSim::tr("--%1 wants a whole number from %2 to %3, not \"%4\"")
                        .arg(name)
                        .arg(minimum)
                        .arg(maximum)
                        .arg(parser.value(name));
            return false;
        }
        // The cast checks nothing: the caller has to pass a maximum that fits T.
        target = T(*value);
        return true;
    }

    const QCommandLineParser &parser;
    QString error;
};

} // namespace

OptionsResult parseSimulatorOptions(const QStringList &arguments)
{
    // The largest int, so that a count read as uint does not turn negative when it is stored in
    // one.
    constexpr uint CountMaximum = std::numeric_limits<int>::max();
    constexpr uint TcpPortMaximum = 65535;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        TerminalSim::tr("A simulated attendance terminal on a pseudo-terminal.\n"
                        "Prints \"PORT <device>\" first, then every frame it receives as hex:\n"
                        "the address byte, the command frame and the reply sent back.\n"
                        "Runs until interrupted (Ctrl-C) or terminated."));
    parser.addHelpOption();
    // Not Qt's version option, which prints one line: the answer is the GNU one.
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     TerminalSim::tr("Show the version and end."));
    parser.addOption(version);
    // The names are repeated as strings where the options are read below, and isSet() answers
    // false for a name that is not declared here. Defaults quoted in the texts are only words and
    // do not follow a change in Behaviour.
    parser.addOptions({
        {QStringLiteral("machine"),
         TerminalSim::tr("Machine number the terminal answers to (default 18)."),
         QStringLiteral("N")},
        {QStringLiteral("silent"), TerminalSim::tr("Never reply.")},
        {QStringLiteral("wrong-byte"),
         TerminalSim::tr("Reply with byte X instead of the address byte (decimal or 0x..)."),
         QStringLiteral("X")},
        {QStringLiteral("delay"),
         TerminalSim::tr("Wait MS milliseconds between a complete frame and the reply."),
         QStringLiteral("MS")},
        {QStringLiteral("extra"),
         TerminalSim::tr("Send N further copies of the reply byte after every reply."),
         QStringLiteral("N")},
        {QStringLiteral("fault-at"),
         TerminalSim::tr("Give frame K (counted from 1 since the start) the --fault reply."),
         QStringLiteral("K")},
        {QStringLiteral("fault"),
         TerminalSim::tr("Reply of the --fault-at frame: silent, wrong (the --wrong-byte value, "
                         "default 0x00), or early (the acknowledgement alone, 3 ms after the "
                         "frame began to arrive, before it is complete). Default: wrong."),
         QStringLiteral("silent|wrong|early")},
        {QStringLiteral("hang-up-after"),
         TerminalSim::tr("Close the line after handling frame K, as if the device was pulled."),
         QStringLiteral("K")},
        {QStringLiteral("pace"),
         TerminalSim::tr("Take and send bytes no faster than a 9600-baud line (1.04 ms each). "
                         "Without it, bytes come and go at once, but no reply starts before its "
                         "frame could have arrived at 9600 baud.")},
        {QStringLiteral("at-once"),
         TerminalSim::tr("Reply as soon as the frame is in, without waiting for its time on a "
                         "9600-baud line (a terminal on a USB virtual port).")},
        {QStringLiteral("echo"),
         TerminalSim::tr("Give every byte received back MS milliseconds later, before any reply, "
                         "as a two-wire RS-485 adapter does (0: at once; paced with --pace)."),
         QStringLiteral("MS")},
        {QStringLiteral("beat"),
         TerminalSim::tr("Hand bytes over only on an MS-millisecond beat, as a USB adapter's "
                         "latency timer does."),
         QStringLiteral("MS")},
        {QStringLiteral("serial"),
         TerminalSim::tr("Serial number as six hexadecimal digits (default 000000)."),
         QStringLiteral("HEX6")},
        {QStringLiteral("bus"),
         TerminalSim::tr("Several terminals on one line instead of one: each N=HEX6 gives one "
                         "its machine number and serial number (e.g. 1=000001,3=000003)."),
         QStringLiteral("N=HEX6,...")},
        {QStringLiteral("link"),
         TerminalSim::tr("Make a symbolic link PATH to the device; removed on exit."),
         QStringLiteral("PATH")},
        {QStringLiteral("listen"),
         TerminalSim::tr("Serve raw TCP on 127.0.0.1:PORT instead of a pseudo-terminal, one "
                         "connection at a time (the port box takes tcp://127.0.0.1:PORT)."),
         QStringLiteral("PORT")},
    });
    // Ends the program itself on --help, an unknown option or a missing value, so the code below
    // sees only declared options.
    parser.process(arguments);
    if (parser.isSet(version))
        attendance::showVersionAndExit();

    OptionsResult result;
    // Leaves result.options empty, which is how the caller recognises a failure.
    const auto failWith = [&result](const QString &error) {
        result.error = error;
        return result;
    };
    if (!parser.positionalArguments().isEmpty())
        return failWith(TerminalSim::tr("unexpected argument \"%1\"")
                            .arg(parser.positionalArguments().constFirst()));

    SimulatorOptions options;
    Behaviour &behaviour = options.behaviour;
    Reader reader(parser);
    // The chain stops at the first bad option, whose message is the one reported. Frames are
    // counted from 1, so 0 would match none for --fault-at and --hang-up-after. An echo after 0 ms
    // is a real setting, while a beat of 0 would mean no beat at all.
    if (!reader.number(QStringLiteral("machine"), behaviour.machineNumber, 0, ByteMaximum) ||
        !reader.number(QStringLiteral("wrong-byte"), behaviour.wrongByte, 0, ByteMaximum) ||
        !reader.number(QStringLiteral("delay"), behaviour.replyDelayMs, 0, CountMaximum) ||
        !reader.number(QStringLiteral("extra"), behaviour.extraReplyBytes, 0, CountMaximum) ||
        !reader.number(QStringLiteral("fault-at"), behaviour.faultAtFrame, 1, CountMaximum) ||
        !reader.number(QStringLiteral("hang-up-after"), behaviour.hangUpAfterFrame, 1,
                       CountMaximum) ||
        !reader.number(QStringLiteral("echo"), behaviour.echoMs, 0, CountMaximum) ||
        !reader.number(QStringLiteral("beat"), behaviour.beatMs, 1, CountMaximum))
        return failWith(reader.error);

    if (parser.isSet(QStringLiteral("silent")) && parser.isSet(QStringLiteral("wrong-byte")))
        return failWith(TerminalSim::tr("--silent and --wrong-byte exclude each other"));
    // --wrong-byte does two things: its value was stored above, and its presence selects the wrong
    // reply here. With neither option the default reply stays.
    if (parser.isSet(QStringLiteral("silent")))
        behaviour.reply = Behaviour::Reply::Silent;
    else if (parser.isSet(QStringLiteral("wrong-byte")))
        behaviour.reply = Behaviour::Reply::WrongByte;

    if (parser.isSet(QStringLiteral("fault"))) {
        const QString fault = parser.value(QStringLiteral("fault"));
        // The fault reply is used only for the frame with the --fault-at number, so --fault alone
        // would do nothing. The reverse is allowed: --fault-at alone keeps the default fault
        // reply.
        if (!parser.isSet(QStringLiteral("fault-at")))
            return failWith(TerminalSim::tr("--fault needs --fault-at"));
        if (fault != FaultSilent && fault != FaultWrong && fault != FaultEarly)
            return failWith(
                TerminalSim::tr("--fault is silent, wrong or early, not \"%1\"").arg(fault));
        // Other words were turned away above, so the last branch stands for "wrong" alone.
        behaviour.faultReply = fault == FaultSilent  ? Behaviour::Reply::Silent
                               : fault == FaultEarly ? Behaviour::Reply::Early
                                                     : Behaviour::Reply::WrongByte;
    }

    behaviour.pace9600 = parser.isSet(QStringLiteral("pace"));
    behaviour.atOnce = parser.isSet(QStringLiteral("at-once"));
    // One drops the wait for the line's time and the other imposes it on each byte. With neither,
    // a reply to an address byte and a 5-byte frame starts no sooner than 6 byte times, about 6.25
    // ms, after the first byte.
    if (behaviour.atOnce && behaviour.pace9600)
        return failWith(TerminalSim::tr("--at-once and --pace exclude each other"));
    if (parser.isSet(QStringLiteral("serial"))) {
        const std::optional<QByteArray> serial =
            parseSerialNumber(parser.value(QStringLiteral("serial")));
        if (!serial)
            return failWith(TerminalSim::tr("--serial wants six hexadecimal digits, not \"%1\"")
                                .arg(parser.value(QStringLiteral("serial"))));
        behaviour.serialNumber = *serial;
    }
    if (parser.isSet(QStringLiteral("bus"))) {
        // The first pair is about to overwrite both values, so an explicit --machine or --serial
        // would be lost silently.
        if (parser.isSet(QStringLiteral("machine")) || parser.isSet(QStringLiteral("serial")))
            return failWith(TerminalSim::tr("--bus gives the machine and serial numbers; leave out "
                                            "--machine and --serial"));
        const std::optional<QList<Behaviour::BusTerminal>> bus =
            parseBus(parser.value(QStringLiteral("bus")));
        if (!bus)
            return failWith(TerminalSim::tr("--bus wants N=HEX6 pairs, comma-separated, N from 0 "
                                            "to 255, not \"%1\"")
                                .arg(parser.value(QStringLiteral("bus"))));
        // The first pair becomes the main terminal and the rest the others: "1=000001,3=000003"
        // gives machine number 1 and one other terminal, 3. constFirst() relies on parseBus() not
        // returning an empty list.
        behaviour.machineNumber = bus->constFirst().machineNumber;
        behaviour.serialNumber = bus->constFirst().serialNumber;
        behaviour.otherTerminals = bus->mid(1);
    }
    // An unset option gives an empty text, which means no link.
    options.linkPath = parser.value(QStringLiteral("link"));
    if (parser.isSet(QStringLiteral("listen"))) {
        // Over TCP there is no device that a link could point to.
        if (!options.linkPath.isEmpty())
            return failWith(TerminalSim::tr("--link and --listen exclude each other"));
        int port = 0;
        // Port 0 is refused because a listenPort of 0 selects the pseudo-terminal. The upper limit
        // makes the cast to quint16 below lossless.
        if (!reader.number(QStringLiteral("listen"), port, 1, TcpPortMaximum))
            return failWith(reader.error);
        options.listenPort = quint16(port);
    }
    result.options = options;
    return result;
}

} // namespace termsim
