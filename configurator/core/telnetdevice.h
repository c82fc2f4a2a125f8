#pragma once

#include "telnet.h"

#include <QByteArray>
#include <QIODevice>

class QTcpSocket;

namespace vardeck {

// The line's bytes over a telnet connection: what is read has the telnet commands taken out,
// what is written has its 0xFF bytes doubled; option negotiation is answered on the way.
class TelnetDevice : public QIODevice
{
    Q_OBJECT

public:
    explicit TelnetDevice(QTcpSocket &socket, QObject *parent = nullptr);

    // Starts the negotiation on the connected socket.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

    // Reads what the socket has received, without waiting.
    void pull();

    [[nodiscard]] const telnet::Session &session() const { return telnetSession; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void takeFromSocket();

    QTcpSocket &socket;
    telnet::Session telnetSession;
    QByteArray received; // data bytes not read yet
};

} // namespace vardeck
