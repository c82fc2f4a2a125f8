#include "portname.h"

#include "serialports.h"
#include "statusmessages.h"

#include <algorithm>

namespace vardeck {

PortChoice choosePort(const QString &portText)
{
    const QString text = portText.trimmed();
    if (text.isEmpty())
        return {{}, messages::noPortGiven()};

    // Only plain digits make a port number: toUInt() would also take a sign, and digits followed
    // by a NUL and anything else.
    const bool digitsOnly =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    bool isNumber = false;
    const uint number = digitsOnly ? text.toUInt(&isNumber) : 0;
    if (!isNumber)
        return {text, {}};
    if (number == 0)
        return {{}, messages::portNumberZero()};
#ifdef Q_OS_WIN
    return {QStringLiteral("COM%1").arg(number), {}};
#else
    return {QStringLiteral("/dev/ttyS%1").arg(number - 1), {}};
#endif
}

QStringList listedSerialPorts()
{
    QStringList ports;
    for (const SerialPortEntry &port : machineSerialPorts())
        ports << (port.description.isEmpty()
                      ? port.location
                      : port.location + QStringLiteral("  ") + port.description);
    return ports;
}

} // namespace vardeck
