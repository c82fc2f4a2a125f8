/*
 * Lists the serial ports known to the system, sorted by location, as text or as one JSON object
 * per port. Missing details show as "-" in text but stay empty strings in JSON.
 */
#include "portlisting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSerialPortInfo>
#include <QTextStream>

namespace {

const QString Unknown = QStringLiteral("-");
constexpr int UsbIdDigits = 4;

// Four hex digits padded with zeros, so 1027 becomes "0403". An id the system does not know gives
// an empty string instead of "0000".
QString usbId(bool known, quint16 id)
{
    return known ? QStringLiteral("%1").arg(id, UsbIdDigits, 16, QLatin1Char('0')) : QString();
}

QString orUnknown(const QString &text)
{
    return text.isEmpty() ? Unknown : text;
}

} // namespace

void printSerialPorts(QTextStream &out, bool json)
{
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // Compares locations as text, so ttyUSB10 comes before ttyUSB2.
    std::sort(ports.begin(), ports.end(), [](const QSerialPortInfo &a, const QSerialPortInfo &b) {
        return a.systemLocation() < b.systemLocation();
    });
    for (const QSerialPortInfo &port : ports) {
        const QString vendor = usbId(port.hasVendorIdentifier(), port.vendorIdentifier());
        const QString product = usbId(port.hasProductIdentifier(), port.productIdentifier());
        if (json) {
            out << QJsonDocument(QJsonObject{{QStringLiteral("port"), port.systemLocation()},
                                             {QStringLiteral("description"), port.description()},
                                             {QStringLiteral("manufacturer"), port.manufacturer()},
                                             {QStringLiteral("vendorId"), vendor},
                                             {QStringLiteral("productId"), product},
                                             {QStringLiteral("serialNumber"), port.serialNumber()}})
                       .toJson(QJsonDocument::Compact)
                << Qt::endl;
            continue;
        }
        // With both ids missing a single "-" is printed; with only one missing the pair stays, as
        // in "0403:-".
        out << port.systemLocation() << "  " << orUnknown(port.description()) << "  "
            << orUnknown(port.manufacturer()) << "  "
            << (vendor.isEmpty() && product.isEmpty()
                    ? Unknown
                    : orUnknown(vendor) + u':' + orUnknown(product))
            << Qt::endl;
    }
}
