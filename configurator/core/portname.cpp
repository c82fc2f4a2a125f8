#include "portname.h"

#include <QSerialPortInfo>
#include <QStringList>

namespace vardeck {

PortChoice choosePort(const QString &portText)
{
    const QString text = portText.trimmed();
    if (text.isEmpty())
        return {{}, QStringLiteral("请在“串口”框中填写串口号或设备名。")};

    bool isNumber = false;
    const uint number = text.toUInt(&isNumber);
    if (!isNumber || text.front() == u'+')
        return {text, {}};
    if (number == 0)
        return {{}, QStringLiteral("串口号从 1 开始：1 表示第一个串口。")};
#ifdef Q_OS_WIN
    return {QStringLiteral("COM%1").arg(number), {}};
#else
    return {QStringLiteral("/dev/ttyS%1").arg(number - 1), {}};
#endif
}

QString listedSerialPorts()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << info.systemLocation();
    names.sort();
    return names.join(QStringLiteral(", "));
}

} // namespace vardeck
