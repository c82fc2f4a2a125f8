#include "portname.h"

#include "serialports.h"
#include "statusmessages.h"

namespace vardeck {

PortChoice choosePort(const QString &portText)
{
    const QString text = portText.trimmed();
    if (text.isEmpty())
        return {{}, messages::noPortGiven()};

    bool isNumber = false;
    const uint number = text.toUInt(&isNumber);
    if (!isNumber || text.front() == u'+')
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
