#pragma once

#include "linkchannel.h"
#include "telnetdevice.h"

#include <QTcpSocket>

#include <memory>

namespace vardeck {

// A TCP connection to a serial device server: the bytes as they are (raw mode), or telnet with
// the COM port control option, through which the server's line is set to 9600,n,8,1 before the
// first frame goes out. Connecting, and the server's confirmation of the line settings, are
// bounded together by ConnectLimit.
class NetworkChannel : public LinkChannel
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds ConnectLimit{3};

    // Makes the socket a connection runs on. Tests hand in one whose connectToHost stands for a
    // name that does not resolve or a host that never answers, so that nothing leaves the
    // machine.
    using SocketFactory = std::function<std::unique_ptr<QTcpSocket>()>;

    explicit NetworkChannel(QObject *parent = nullptr);
    ~NetworkChannel() override;

    void setSocketFactory(SocketFactory factory) { makeSocket = std::move(factory); }

    std::optional<Failure> open(const PortChoice &port, const WaitPass &waitPass) override;
    void close() override;
    bool isOpen() const override;
    QIODevice &device() override;
    bool writeAll(const QByteArray &bytes) override;
    void pullReceived() override;
    QByteArray takeLastWords() override;

private:
    enum class Waited { Done, TimedOut, Failed, CalledOff };
    Waited waitUntil(const std::function<bool()> &done, std::chrono::nanoseconds limit,
                     const WaitPass &waitPass);
    Failure connectFailure(const QString &name) const;
    void onError(QAbstractSocket::SocketError error);
    void checkStillBinary();
    void holdConnection();
    void keepLastWords();

    SocketFactory makeSocket;
    std::unique_ptr<QTcpSocket> socket;
    std::unique_ptr<TelnetDevice> telnetDevice;
    QAbstractSocket::SocketError connectError = QAbstractSocket::UnknownSocketError;
    QString connectErrorText;
    QByteArray lastWords;    // what could no longer be read once the connection went away
    int heldDescriptor = -1; // a second descriptor of a raw connection, see holdConnection()
    bool connectFailed = false;
    bool connected = false;
};

} // namespace vardeck
