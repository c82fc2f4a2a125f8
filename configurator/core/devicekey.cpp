#include "devicekey.h"

#include "serialchannel.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QMutex>

#include <algorithm>

namespace vardeck {

namespace {

// The address a host stands for: its first IPv4 address in order, else its first address, so
// that "localhost" gives 127.0.0.1 whatever order the name service lists them in.
QString hostAddress(const QString &host)
{
    static QMutex mutex;
    static QHash<QString, QString> known;
    const QString lowered = host.toLower();
    {
        const QMutexLocker lock(&mutex);
        if (const auto found = known.constFind(lowered); found != known.constEnd())
            return *found;
    }
    QString address = lowered;
    if (const QHostAddress literal(lowered); !literal.isNull()) {
        address = literal.toString();
    } else {
        QStringList addresses;
        QStringList ipv4;
        for (const QHostAddress &each : QHostInfo::fromName(lowered).addresses()) {
            addresses << each.toString();
            if (each.protocol() == QAbstractSocket::IPv4Protocol)
                ipv4 << each.toString();
        }
        std::sort(addresses.begin(), addresses.end());
        std::sort(ipv4.begin(), ipv4.end());
        if (!ipv4.isEmpty())
            address = ipv4.constFirst();
        else if (!addresses.isEmpty())
            address = addresses.constFirst();
    }
    const QMutexLocker lock(&mutex);
    known.insert(lowered, address);
    return address;
}

} // namespace

QString deviceKey(const PortChoice &port)
{
    if (port.isNetwork()) {
        const QString address = hostAddress(port.host);
        const QString shown = address.contains(u':') ? u'[' + address + u']' : address;
        return shown + u':' + QString::number(port.tcpPort);
    }
    const QString location = systemLocation(port.device);
    const QString real = QFileInfo(location).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QFileInfo(location).absoluteFilePath()) : real;
}

} // namespace vardeck
