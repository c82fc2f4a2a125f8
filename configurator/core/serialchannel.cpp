#include "serialchannel.h"

#include "protocol.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <termios.h>
#include <unistd.h>
#endif

namespace vardeck {

namespace {

// A write that has not reached the driver after this long means the device is gone.
constexpr int WriteTimeoutMs = 2000;

Failure notFound(const QString &path)
{
    Failure failure(FailureKind::PortNotFound, path);
    failure.machinePorts = listedSerialPorts();
    return failure;
}

} // namespace

QString systemLocation(const QString &device)
{
#ifdef Q_OS_UNIX
    return device.startsWith(u'/') ? device : QStringLiteral("/dev/") + device;
#else
    return device;
#endif
}

SerialChannel::SerialChannel(QObject *parent)
    : LinkChannel(parent)
{
    connect(&port, &QSerialPort::errorOccurred, this, &SerialChannel::onError);
}

std::optional<Failure> SerialChannel::open(const PortChoice &choice, const WaitPass &)
{
    close();
    clearLost();
    port.setPortName(choice.device);
    port.setBaudRate(protocol::BaudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        const Failure failure = openFailure(choice.device, port.error());
        port.clearError();
        clearLost();
        return failure;
    }
    // Bytes the terminal sent before the port was opened are still queued on some drivers;
    // every operation starts with nothing received.
    port.clear();
    return std::nullopt;
}

void SerialChannel::close()
{
    if (port.isOpen())
        port.close();
    port.clearError();
}

bool SerialChannel::writeAll(const QByteArray &bytes)
{
    if (isLost() || port.write(bytes) != bytes.size())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (port.bytesToWrite() > 0) {
        if (isLost() || clock.elapsed() > WriteTimeoutMs)
            return false;
        port.waitForBytesWritten(WriteTimeoutMs);
    }
#ifdef Q_OS_UNIX
    // The bytes have reached the driver; wait until they have left the line too, so neither
    // the reply clock nor a close can cut them off.
    while (::tcdrain(port.handle()) != 0) {
        if (errno != EINTR)
            return false;
    }
#endif
    return !isLost();
}

void SerialChannel::pullReceived()
{
    if (!port.waitForReadyRead(0) && port.error() == QSerialPort::TimeoutError)
        port.clearError();
}

void SerialChannel::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        if (port.isOpen())
            markLost();
        break;
    default:
        break;
    }
}

Failure SerialChannel::openFailure(const QString &device, QSerialPort::SerialPortError error) const
{
    const QString path = systemLocation(device);
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return notFound(path);
    case QSerialPort::PermissionError:
        // The port's lock file comes first: another program that is trying the same name at
        // that moment holds it even when there is no such device.
        if (!QFileInfo::exists(path))
            return notFound(path);
#ifdef Q_OS_UNIX
        // Both "no right to it" and "held by another program" arrive here; the file's access
        // bits tell them apart.
        if (::access(QFile::encodeName(path).constData(), R_OK | W_OK) != 0 && errno == EACCES)
            return {FailureKind::PortNoPermission, path};
#endif
        return {FailureKind::PortBusy, path};
    default:
        return {FailureKind::PortOpenFailed, path, port.errorString()};
    }
}

} // namespace vardeck
