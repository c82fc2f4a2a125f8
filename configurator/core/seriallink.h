#pragma once

#include "replycheck.h"
#include "statusmessage.h"

#include "protocol.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace vardeck {

// The serial line to one terminal, opened for one operation at a time. It speaks 9600,n,8,1 in
// raw bytes and sets no flow control and no modem-control line (a pseudo-terminal refuses those).
class SerialLink : public QObject
{
    Q_OBJECT

public:
    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // Closes the port if open, then opens `device` with empty buffers. If the last operation on
    // that port did not end cleanly (no reply, a wrong one, bytes left over), or ended only a
    // moment ago, a reply to an earlier frame may still be on its way: the line is first drained
    // until it has been quiet for a while, within a bound. On failure the port stays closed and
    // the returned message says why in words a user can act on; on success it is empty.
    [[nodiscard]] StatusMessage open(const QString &device);
    void close();
    bool isOpen() const { return port.isOpen(); }

    // One exchange: the address byte, then the frame that `buildFrame` returns (built only
    // after the address byte went out), then the wait for `replyLength` bytes. Whatever is left
    // on the receive side from an earlier frame is dropped before the address byte goes out:
    // a byte sent for an earlier frame is never the reply to this one.
    [[nodiscard]] FrameResult
    exchange(quint8 address, const std::function<QByteArray()> &buildFrame, int replyLength);

    // How long a reply may take; the windows always wait protocol::ReplyTimeLimit, a quick
    // inventory of a bus may wait less.
    void setReplyTimeLimit(std::chrono::nanoseconds limit) { replyTimeLimit = limit; }

    // Ends the running wait at its next pass.
    void abort() { abortRequested = true; }

private:
    enum class Settling { Quiet, StillBusy, LinkLost, Aborted };

    // What the link remembers of a port between two operations.
    struct LineHistory
    {
        bool unsettled = false; // the last operation may have left a reply on its way
        QElapsedTimer closedAt;
    };

    std::chrono::nanoseconds requiredQuiet(const QString &device) const;
    Settling settle(std::chrono::nanoseconds quiet);
    qint64 pullReceived();
    bool writeAll(const QByteArray &bytes);
    bool waitForBytes(int count);
    void waitForNextEvent(qint64 remainingNs);
    void onError(QSerialPort::SerialPortError error);
    StatusMessage describeOpenFailure(const QString &device,
                                      QSerialPort::SerialPortError error) const;

    QSerialPort port;
    QTimer passTimer; // bounds one blocking pass of the reply wait
    QString openedDevice;
    QHash<QString, LineHistory> history;
    bool lineClean = true; // every exchange of this opening was acknowledged
    bool linkLost = false;
    bool abortRequested = false;
    std::chrono::nanoseconds replyTimeLimit = protocol::ReplyTimeLimit;
};

} // namespace vardeck
