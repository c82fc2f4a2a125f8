#include "networkchannel.h"

#include "quickack.h"
#include "replycheck.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace vardeck {

namespace {

using namespace std::chrono_literals;

// What the socket holds of received bytes before it stops reading: a flood from the server is
// held back by the network instead of filling memory.
constexpr qint64 SocketReadBuffer = 64 * 1024;
// A write that has not gone out after this long means the connection is gone.
constexpr int WriteTimeoutMs = 2000;

// The server at `name` did not answer, or did not confirm, within the connection's limit.
Failure waitedInVain(FailureKind kind, const QString &name)
{
    Failure failure(kind, name);
    failure.limit = int(NetworkChannel::ConnectLimit.count());
    return failure;
}

} // namespace

NetworkChannel::NetworkChannel(QObject *parent)
    : LinkChannel(parent)
    , makeSocket([] { return std::make_unique<QTcpSocket>(); })
{}

NetworkChannel::~NetworkChannel()
{
    close();
}

std::optional<Failure> NetworkChannel::open(const PortChoice &port, const WaitPass &waitPass)
{
    close();
    clearLost();
    lastWords.clear();
    connectFailed = false;
    connected = false;
    socket = makeSocket();
    socket->setReadBufferSize(SocketReadBuffer);
    connect(socket.get(), &QAbstractSocket::errorOccurred, this, &NetworkChannel::onError);
    connect(socket.get(), &QAbstractSocket::disconnected, this, &NetworkChannel::markLost);

    const QString name = port.displayName();
    QElapsedTimer clock;
    clock.start();
    socket->connectToHost(port.host, port.tcpPort);
    const auto left = [&clock] {
        return std::chrono::nanoseconds(ConnectLimit) -
               std::chrono::nanoseconds(clock.nsecsElapsed());
    };
    switch (waitUntil([this] { return socket->state() == QAbstractSocket::ConnectedState; }, left(),
                      waitPass)) {
    case Waited::Done:
        connected = true;
        break;
    case Waited::TimedOut:
        close();
        return waitedInVain(FailureKind::HostNoAnswer, name);
    case Waited::Failed: {
        const Failure failure = connectFailure(name);
        close();
        return failure;
    }
    case Waited::CalledOff:
        close();
        return Failure(FailureKind::Cancelled);
    }
    // Frames are a few bytes each and the reply clock starts when they have gone out: no
    // waiting for more bytes to fill a segment.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A device server's echo may come in small packets, each sent once the one before was
    // acknowledged: acknowledged at once, they follow a moment apart.
    acknowledgeAtOnce(socket->socketDescriptor());
    connect(socket.get(), &QIODevice::readyRead, this,
            [this] { acknowledgeAtOnce(socket->socketDescriptor()); });
    if (port.kind != PortKind::Rfc2217) {
        holdConnection();
        return std::nullopt;
    }
    telnetDevice = std::make_unique<TelnetDevice>(*socket);
    // After the telnet device has taken in what arrived.
    connect(socket.get(), &QIODevice::readyRead, this, &NetworkChannel::checkStillBinary);
    telnetDevice->open(QIODevice::ReadWrite);
    const telnet::Session &session = telnetDevice->session();
    const auto ready = [&session] {
        return session.lineSettingsConfirmed() && session.binaryAgreed();
    };
    const Waited settings = waitUntil(
        [&] {
            telnetDevice->pull();
            return ready() || session.lineSettingsRefused() || session.binaryRefused();
        },
        left(), waitPass);
    if (settings == Waited::Done && ready() && !session.binaryRefused())
        return std::nullopt;
    // A server that cannot open its serial device may say so and hang up.
    const QString notice = serverTextIn(telnetDevice->read(telnetDevice->bytesAvailable()));
    const Failure failure = settings == Waited::CalledOff ? Failure(FailureKind::Cancelled)
                            : !notice.isEmpty() ? Failure(FailureKind::ServerNotice, name, notice)
                            : session.binaryRefused() ? Failure(FailureKind::BinaryRefused, name)
                            : isLost() || settings == Waited::Failed
                                ? Failure(FailureKind::ConnectionDroppedAtStart, name)
                            : session.lineSettingsRefused()
                                ? Failure(FailureKind::LineSettingsRefused, name)
                                : waitedInVain(FailureKind::LineSettingsUnconfirmed, name);
    close();
    return failure;
}

NetworkChannel::Waited NetworkChannel::waitUntil(const std::function<bool()> &done,
                                                 std::chrono::nanoseconds limit,
                                                 const WaitPass &waitPass)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done())
            return Waited::Done;
        if (connectFailed || isLost())
            return Waited::Failed;
        const std::chrono::nanoseconds left =
            limit - std::chrono::nanoseconds(clock.nsecsElapsed());
        if (left <= 0ns)
            return Waited::TimedOut;
        if (!waitPass(left))
            return Waited::CalledOff;
    }
}

void NetworkChannel::close()
{
    if (telnetDevice) {
        telnetDevice->close();
        telnetDevice.reset();
    }
    if (socket) {
        socket->disconnect(this);
        // Every byte written has been handed over already: an orderly close, so that nothing
        // still on its way to the server is thrown away as a reset would.
        socket->disconnectFromHost();
        socket.reset();
    }
    if (heldDescriptor >= 0) {
        ::close(heldDescriptor);
        heldDescriptor = -1;
    }
}

bool NetworkChannel::isOpen() const
{
    return socket && socket->state() == QAbstractSocket::ConnectedState;
}

QIODevice &NetworkChannel::device()
{
    if (telnetDevice)
        return *telnetDevice;
    return *socket;
}

bool NetworkChannel::writeAll(const QByteArray &bytes)
{
    if (isLost() || !socket || device().write(bytes) != bytes.size())
        return false;
    socket->flush();
    QElapsedTimer clock;
    clock.start();
    while (socket->bytesToWrite() > 0) {
        if (isLost() || clock.elapsed() > WriteTimeoutMs)
            return false;
        socket->waitForBytesWritten(WriteTimeoutMs);
    }
    return !isLost();
}

void NetworkChannel::pullReceived()
{
    if (telnetDevice) {
        telnetDevice->pull();
        checkStillBinary();
    } else if (socket && socket->bytesAvailable() == 0)
        socket->waitForReadyRead(0);
}

void NetworkChannel::checkStillBinary()
{
    // Text from then on could change a reply's bytes: the line is no use any more.
    if (connected && telnetDevice && telnetDevice->session().binaryRefused())
        markLost();
}

void NetworkChannel::onError(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::SocketTimeoutError)
        return; // a poll that found nothing
    if (connected) {
        keepLastWords();
        markLost();
        return;
    }
    connectFailed = true;
    connectError = error;
    connectErrorText = socket->errorString();
}

// A server that cannot open its device writes a notice and hangs up, and the frame sent just
// then meets a closed connection. On that failed write the socket closes its descriptor and
// throws away what it holds, with the notice still unread in the system's buffer. A second
// descriptor of the same connection, held from the start, keeps that buffer readable until
// close(). A telnet line needs none: the server's notice arrives during the negotiation,
// before a frame is sent, and the telnet device takes it in as it arrives.
void NetworkChannel::holdConnection()
{
    heldDescriptor = ::fcntl(int(socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
}

// Runs while the socket reports its error, before it drops what it has buffered.
void NetworkChannel::keepLastWords()
{
    if (!socket || telnetDevice)
        return;
    lastWords += socket->read(ServerTextLimit - lastWords.size());
    while (heldDescriptor >= 0 && lastWords.size() < ServerTextLimit) {
        char buffer[ServerTextLimit];
        const ssize_t got = ::recv(heldDescriptor, buffer,
                                   size_t(ServerTextLimit - lastWords.size()), MSG_DONTWAIT);
        if (got <= 0)
            break;
        lastWords.append(buffer, got);
    }
}

QByteArray NetworkChannel::takeLastWords()
{
    return std::exchange(lastWords, {});
}

Failure NetworkChannel::connectFailure(const QString &name) const
{
    switch (connectError) {
    case QAbstractSocket::HostNotFoundError:
        return {FailureKind::HostNotFound, name};
    case QAbstractSocket::ConnectionRefusedError:
        return {FailureKind::ConnectionRefused, name};
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
        return waitedInVain(FailureKind::HostNoAnswer, name);
    case QAbstractSocket::RemoteHostClosedError:
        return {FailureKind::ConnectionDroppedAtStart, name};
    default:
        return {FailureKind::ConnectionFailed, name, connectErrorText};
    }
}

} // namespace vardeck
