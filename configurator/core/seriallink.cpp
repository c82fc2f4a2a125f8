#include "seriallink.h"

#include "portname.h"
#include "protocol.h"
#include "statusmessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <termios.h>
#include <unistd.h>
#endif

namespace vardeck {

namespace {

using namespace std::chrono_literals;

// A write that has not reached the driver after this long means the device is gone.
constexpr int WriteTimeoutMs = 2000;

// After an operation that got no reply, a wrong one or more bytes than it read, the terminal
// may still be answering it (a busy terminal answers late). The next opening of that port waits
// until the line has been quiet this long before anything is sent.
constexpr std::chrono::nanoseconds QuietAfterUnsettled = 500ms;
// A terminal that sends more than the reply length goes on sending for a few byte times after
// the reply was read (about 1 ms a byte at 9600 baud). An opening that follows the last one
// this soon waits until the line has been quiet this long; a person clicking never does.
constexpr std::chrono::nanoseconds QuietAfterRecentClose = 20ms;
// A line that has not gone quiet by then is not waited for any longer.
constexpr std::chrono::nanoseconds SettleLimit = 3s;

QString systemLocation(const QString &device)
{
#ifdef Q_OS_UNIX
    return device.startsWith(u'/') ? device : QStringLiteral("/dev/") + device;
#else
    return device;
#endif
}

} // namespace

SerialLink::SerialLink(QObject *parent)
    : QObject(parent)
{
    // A coarse timer may fire a little early; a pass that then blocks again with nothing left
    // to wake it would hang, so the bounding timer is precise and rounded up.
    passTimer.setSingleShot(true);
    passTimer.setTimerType(Qt::PreciseTimer);
    connect(&port, &QSerialPort::errorOccurred, this, &SerialLink::onError);
}

SerialLink::~SerialLink()
{
    close();
}

StatusMessage SerialLink::open(const QString &device)
{
    close();
    linkLost = false;
    abortRequested = false;
    port.setPortName(device);
    port.setBaudRate(protocol::BaudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        const StatusMessage reason = describeOpenFailure(device, port.error());
        port.clearError();
        linkLost = false;
        return reason;
    }
    openedDevice = device;
    // Bytes the terminal sent before the port was opened are still queued on some drivers;
    // every operation starts with nothing received.
    port.clear();
    lineClean = true;

    const std::chrono::nanoseconds quiet = requiredQuiet(device);
    if (quiet <= 0ns)
        return {};
    const Settling settling = settle(quiet);
    if (settling == Settling::Quiet)
        return {};
    lineClean = false;
    close();
    switch (settling) {
    case Settling::StillBusy:
        return messages::lineNeverQuiet(systemLocation(device));
    case Settling::LinkLost:
        return messages::linkLost();
    case Settling::Aborted:
    case Settling::Quiet:
        break;
    }
    return messages::cancelled();
}

void SerialLink::close()
{
    if (port.isOpen()) {
        LineHistory &line = history[openedDevice];
        line.unsettled = !lineClean || pullReceived() > 0;
        line.closedAt.start();
        port.close();
    }
    port.clearError();
}

std::chrono::nanoseconds SerialLink::requiredQuiet(const QString &device) const
{
    const auto line = history.constFind(device);
    if (line == history.cend())
        return 0ns;
    if (line->unsettled)
        return QuietAfterUnsettled;
    if (std::chrono::nanoseconds(line->closedAt.nsecsElapsed()) < QuietAfterRecentClose)
        return QuietAfterRecentClose;
    return 0ns;
}

SerialLink::Settling SerialLink::settle(std::chrono::nanoseconds quiet)
{
    QElapsedTimer total;
    QElapsedTimer sinceLastByte;
    total.start();
    sinceLastByte.start();
    for (;;) {
        if (abortRequested)
            return Settling::Aborted;
        if (linkLost)
            return Settling::LinkLost;
        if (port.bytesAvailable() > 0) {
            port.skip(port.bytesAvailable());
            sinceLastByte.restart();
        }
        const std::chrono::nanoseconds quietSoFar =
            std::chrono::nanoseconds(sinceLastByte.nsecsElapsed());
        if (quietSoFar >= quiet)
            return Settling::Quiet;
        const std::chrono::nanoseconds left =
            SettleLimit - std::chrono::nanoseconds(total.nsecsElapsed());
        if (left <= 0ns)
            return Settling::StillBusy;
        waitForNextEvent(std::min(quiet - quietSoFar, left).count());
    }
}

// Takes into the port's buffer what the driver has received but not yet handed over, without
// waiting; returns how many bytes are there to read.
qint64 SerialLink::pullReceived()
{
    if (!port.waitForReadyRead(0) && port.error() == QSerialPort::TimeoutError)
        port.clearError();
    return port.bytesAvailable();
}

FrameResult SerialLink::exchange(quint8 address, const std::function<QByteArray()> &buildFrame,
                                 int replyLength)
{
    FrameResult result;
    port.skip(pullReceived());
    // Two writes, in order, each handed to the driver at once: the frame follows the address
    // byte without a gap on the line.
    const bool sent = writeAll(QByteArray(1, char(address))) && writeAll(buildFrame());
    if (!sent) {
        result.outcome = FrameOutcome::LinkLost;
    } else {
        const bool ready = waitForBytes(replyLength);
        if (abortRequested)
            result.outcome = FrameOutcome::Aborted;
        else if (linkLost)
            result.outcome = FrameOutcome::LinkLost;
        else
            result =
                judgeReply(address, ready ? port.read(replyLength) : QByteArray(), replyLength);
    }
    lineClean = lineClean && result.outcome == FrameOutcome::Acknowledged;
    return result;
}

bool SerialLink::writeAll(const QByteArray &bytes)
{
    if (linkLost || port.write(bytes) != bytes.size())
        return false;
    QElapsedTimer clock;
    clock.start();
    while (port.bytesToWrite() > 0) {
        if (linkLost || clock.elapsed() > WriteTimeoutMs)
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
    return !linkLost;
}

bool SerialLink::waitForBytes(int count)
{
    const qint64 limitNs = replyTimeLimit.count();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 received = port.bytesAvailable();
        const qint64 elapsedNs = clock.nsecsElapsed();
        if (received >= count || elapsedNs > limitNs || linkLost || abortRequested)
            break;
        waitForNextEvent(limitNs - elapsedNs);
    }
    // The clock after the loop decides: a reply completed after the limit is a timeout.
    return clock.nsecsElapsed() <= limitNs && port.bytesAvailable() >= count;
}

void SerialLink::waitForNextEvent(qint64 remainingNs)
{
    // Blocks until something happens (arriving bytes wake it at once) or the limit has passed.
    passTimer.start(int(remainingNs / 1'000'000) + 1);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    passTimer.stop();
}

void SerialLink::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        if (port.isOpen())
            linkLost = true;
        break;
    default:
        break;
    }
}

StatusMessage SerialLink::describeOpenFailure(const QString &device,
                                              QSerialPort::SerialPortError error) const
{
    const QString path = systemLocation(device);
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return messages::portNotFound(path, listedSerialPorts());
    case QSerialPort::PermissionError:
#ifdef Q_OS_UNIX
        // Both "no right to it" and "held by another program" arrive here; the file's access
        // bits tell them apart.
        if (::access(QFile::encodeName(path).constData(), R_OK | W_OK) != 0 && errno == EACCES)
            return messages::portNoPermission(path);
#endif
        return messages::portBusy(path);
    default:
        return messages::portOpenFailed(path, port.errorString());
    }
}

} // namespace vardeck
