/*
 * Presents a telnet connection as a QIODevice that carries only the line's bytes. takeFromSocket()
 * moves bytes from the socket through the session into received, sends the session's answers and
 * emits readyRead(); readData() drains received, and writeData() escapes what goes out. The socket
 * is held by reference and must outlive the device's use of it.
 */
#include "telnetdevice.h"

#include <QTcpSocket>

namespace vardeck {

namespace {

// What is held of the line's bytes that nobody has read yet. Beyond it the socket is left
// unread, so a flooding server is slowed down by the network instead of filling memory.
constexpr qint64 MaxPending = 64 * 1024;

} // namespace

TelnetDevice::TelnetDevice(QTcpSocket &socket, QObject *parent)
    : QIODevice(parent)
    , socket(socket)
{
    connect(&socket, &QTcpSocket::readyRead, this, &TelnetDevice::takeFromSocket);
}

bool TelnetDevice::open(OpenMode mode)
{
    telnetSession = {};
    received.clear();
    if (!QIODevice::open(mode | QIODevice::Unbuffered))
        return false;
    socket.write(telnetSession.opening());
    takeFromSocket();
    return true;
}

void TelnetDevice::close()
{
    received.clear();
    QIODevice::close();
}

qint64 TelnetDevice::bytesAvailable() const
{
    return received.size() + QIODevice::bytesAvailable();
}

void TelnetDevice::pull()
{
    if (socket.bytesAvailable() == 0)
        socket.waitForReadyRead(0);
    takeFromSocket();
}

qint64 TelnetDevice::readData(char *data, qint64 maxSize)
{
    const qint64 count = qMin(maxSize, qint64(received.size()));
    std::copy_n(received.constData(), count, data);
    received.remove(0, count);
    // The read made room, so bytes left in the socket while received was full are fetched now.
    if (count > 0)
        takeFromSocket();
    return count;
}

qint64 TelnetDevice::writeData(const char *data, qint64 size)
{
    const QByteArray escaped = telnet::escapeData(QByteArrayView(data, size));
    // Success reports the caller's count, not the escaped one: 01 FF 02 goes out as four bytes and
    // returns 3.
    return socket.write(escaped) == escaped.size() ? size : -1;
}

void TelnetDevice::takeFromSocket()
{
    if (!isOpen())
        return;
    const qint64 room = MaxPending - received.size();
    if (room <= 0)
        return;
    const QByteArray bytes = socket.read(qMin(room, socket.bytesAvailable()));
    if (bytes.isEmpty())
        return;
    const telnet::Session::Fed fed = telnetSession.feed(bytes);
    if (!fed.answer.isEmpty())
        socket.write(fed.answer);
    // A chunk of telnet commands alone brings no data, so readers are not woken for it.
    if (fed.data.isEmpty())
        return;
    received.append(fed.data);
    emit readyRead();
}

} // namespace vardeck
