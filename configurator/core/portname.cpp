#include "portname.h"

#include "serialports.h"

#include <QHostAddress>
#include <QStringList>

#include <algorithm>

namespace vardeck {

namespace {

const QString SchemeMark = QStringLiteral("://");
const QString RawScheme = QStringLiteral("tcp");
const QString TelnetScheme = QStringLiteral("rfc2217");

// The domain name system's limits for a whole name and for one label.
constexpr int MaxHostNameLength = 253;
constexpr int MaxLabelLength = 63;
constexpr uint MaxTcpPort = 65535;

// Only plain ASCII digits make a number: toUInt() would also take a sign, blanks, and digits
// followed by a NUL and anything else.
bool allAsciiDigits(QStringView text)
{
    // True for an empty text as well; the callers rely on toUInt() to fail on that.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A host name as the name service takes it: dot-separated labels of letters, digits and
// hyphens, none starting or ending with a hyphen.
bool isHostName(const QString &host)
{
    if (host.isEmpty() || host.size() > MaxHostNameLength)
        return false;
    for (const QStringView label : QStringView(host).split(u'.')) {
        if (label.isEmpty() || label.size() > MaxLabelLength || label.front() == u'-' ||
            label.back() == u'-')
            return false;
        for (const QChar c : label) {
            // isDigit() also accepts the digits of other scripts; the bound keeps to ASCII.
            if (!(c.isDigit() && c.unicode() < 0x80) && !(c >= u'a' && c <= u'z') &&
                !(c >= u'A' && c <= u'Z') && c != u'-')
                return false;
        }
    }
    return true;
}

// Only the characters an IPv6 address is written with, its IPv4 tail included: QHostAddress
// would also take a zone, or an address followed by a NUL and anything else.
bool hasIpv6Characters(QStringView host)
{
    return std::all_of(host.begin(), host.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') ||
               c == u':' || c == u'.';
    });
}

// A text that names no port of any kind.
PortChoice refusedText(FailureKind why, const QString &text)
{
    PortChoice refused;
    refused.error = Failure{why, text};
    return refused;
}

// `address` is the part of `text` after the scheme, while `text` is kept whole for the error.
PortChoice networkPort(PortKind kind, const QString &text, QStringView address)
{
    PortChoice choice;
    choice.kind = kind;
    // Starts from a fresh choice, so a refused one carries no host or port, but still tells its
    // kind.
    const auto refuse = [&](FailureKind why) {
        PortChoice refused;
        refused.kind = kind;
        refused.error = Failure{why, text};
        return refused;
    };

    QStringView hostPart;
    QStringView portPart;
    // In "[::1]:4001" the bracket closes at index 4, so the host is the 3 characters from index 1
    // and the port starts at index 6. The colon after the bracket is required: "[::1]" alone is
    // malformed.
    if (address.startsWith(u'[')) {
        const qsizetype close = address.indexOf(u']');
        if (close < 0 || close + 1 >= address.size() || address[close + 1] != u':')
            return refuse(FailureKind::NetworkAddressMalformed);
        hostPart = address.mid(1, close - 1);
        portPart = address.mid(close + 2);
        const QHostAddress v6(hostPart.toString());
        if (!hasIpv6Characters(hostPart) || v6.isNull() ||
            v6.protocol() != QAbstractSocket::IPv6Protocol)
            return refuse(FailureKind::NetworkAddressMalformed);
    } else {
        // Taking the last colon leaves any others in the host part. "fe80::1:4001" is refused for
        // that, as nothing shows whether 4001 is a port or the end of the address.
        const qsizetype colon = address.lastIndexOf(u':');
        if (colon < 0)
            return refuse(FailureKind::NetworkPortMissing);
        hostPart = address.first(colon);
        portPart = address.mid(colon + 1);
        if (hostPart.contains(u':'))
            return refuse(FailureKind::NetworkIpv6NeedsBrackets);
        if (!isHostName(hostPart.toString()))
            return refuse(FailureKind::NetworkAddressMalformed);
    }

    bool isNumber = false;
    const uint port = allAsciiDigits(portPart) ? portPart.toUInt(&isNumber) : 0;
    // toUInt() fails on an empty text and on a number too large for uint, so both are refused here
    // along with 0 and 65536.
    if (!isNumber || port == 0 || port > MaxTcpPort)
        return refuse(FailureKind::NetworkPortNumberInvalid);
    choice.host = hostPart.toString();
    choice.tcpPort = quint16(port);
    return choice;
}

} // namespace

QString PortChoice::displayName() const
{
    if (!isNetwork())
        return device;
    const QString scheme = kind == PortKind::RawTcp ? RawScheme : TelnetScheme;
    // Puts back the brackets that networkPort() took off; a host name or IPv4 address has no colon
    // and stays bare.
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return scheme + SchemeMark + shownHost + u':' + QString::number(tcpPort);
}

PortChoice choosePort(const QString &portText)
{
    const QString text = portText.trimmed();
    if (text.isEmpty())
        return refusedText(FailureKind::NoPortGiven, text);

    if (const qsizetype mark = text.indexOf(SchemeMark); mark >= 0) {
        const QString scheme = text.first(mark).toLower();
        const QStringView address = QStringView(text).mid(mark + SchemeMark.size());
        if (scheme == RawScheme)
            return networkPort(PortKind::RawTcp, text, address);
        if (scheme == TelnetScheme)
            return networkPort(PortKind::Rfc2217, text, address);
        return refusedText(FailureKind::NetworkSchemeUnknown, text);
    }

    bool isNumber = false;
    const uint number = allAsciiDigits(text) ? text.toUInt(&isNumber) : 0;
    // A text that is not plain digits is a device name, kept as typed and not checked here.
    if (!isNumber)
        return {PortKind::Serial, text, {}, 0, {}};
    // Numbers count from 1. A 0 would wrap round in the unsigned subtraction below.
    if (number == 0)
        return refusedText(FailureKind::PortNumberZero, text);
#ifdef Q_OS_WIN
    return {PortKind::Serial, QStringLiteral("COM%1").arg(number), {}, 0, {}};
#else
    // The system counts these devices from 0, so 1 means /dev/ttyS0 and 3 means /dev/ttyS2.
    return {PortKind::Serial, QStringLiteral("/dev/ttyS%1").arg(number - 1), {}, 0, {}};
#endif
}

bool isPortNumberOutOfRange(const QString &text)
{
    bool isNumber = false;
    const uint number = !text.isEmpty() && allAsciiDigits(text) ? text.toUInt(&isNumber) : 0;
    // Digits too many for a number are beyond the largest too.
    return !text.isEmpty() && allAsciiDigits(text) &&
           (!isNumber || number == 0 || number > LargestPortNumber);
}

QStringList listedSerialPorts()
{
    QStringList ports;
    // Two blanks set off the description; a port without one is listed by its location alone, with
    // no blanks trailing.
    for (const SerialPortEntry &port : machineSerialPorts())
        ports << (port.description.isEmpty()
                      ? port.location
                      : port.location + QStringLiteral("  ") + port.description);
    return ports;
}

} // namespace vardeck
