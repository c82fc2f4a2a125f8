#pragma once

#include "linkchannel.h"

#include <QSerialPort>

namespace vardeck {

// A local serial port at 9600,n,8,1 in raw bytes, with no flow control and no modem-control line
// set (a pseudo-terminal refuses those).
class SerialChannel : public LinkChannel
{
    Q_OBJECT

public:
    explicit SerialChannel(QObject *parent = nullptr);

    std::optional<Failure> open(const PortChoice &port, const WaitPass &waitPass) override;
    void close() override;
    bool isOpen() const override { return port.isOpen(); }
    QIODevice &device() override { return port; }
    bool writeAll(const QByteArray &bytes) override;
    void pullReceived() override;

private:
    void onError(QSerialPort::SerialPortError error);
    Failure openFailure(const QString &device, QSerialPort::SerialPortError error) const;

    QSerialPort port;
};

// The device as the system names it: "ttyUSB0" is /dev/ttyUSB0.
[[nodiscard]] QString systemLocation(const QString &device);

} // namespace vardeck
