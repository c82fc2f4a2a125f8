#pragma once

#include "statusmessage.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <functional>

namespace vardeck {

// How one frame's exchange ended.
enum class FrameOutcome {
    Acknowledged, // the first reply byte echoed the address byte
    Mismatch,     // it did not
    Timeout,      // the reply length was not reached within the limit
    LinkLost,     // the device went away (an adapter pulled out, the line hung up)
    Aborted,      // abort() was called, e.g. because the window is closing
};

struct FrameResult
{
    FrameOutcome outcome = FrameOutcome::Timeout;
    QByteArray reply; // the reply bytes read; empty unless the wait reached the reply length
};

// The serial line to one terminal, opened for one operation at a time. It speaks 9600,n,8,1 in
// raw bytes and sets no flow control and no modem-control line (a pseudo-terminal refuses those).
class SerialLink : public QObject
{
    Q_OBJECT

public:
    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // Closes the port if open, then opens `device` with empty buffers. On failure the port
    // stays closed and the returned message says why in words a user can act on; on success
    // it is empty.
    [[nodiscard]] StatusMessage open(const QString &device);
    void close();
    bool isOpen() const { return port.isOpen(); }

    // One exchange: the address byte, then the frame that `buildFrame` returns (built only
    // after the address byte went out), then the wait for `replyLength` bytes. The receive side
    // is not emptied first: bytes left over from the previous frame of this opening count.
    [[nodiscard]] FrameResult
    exchange(quint8 address, const std::function<QByteArray()> &buildFrame, int replyLength);

    // Ends the running wait at its next pass.
    void abort() { abortRequested = true; }

private:
    bool writeAll(const QByteArray &bytes);
    bool waitForBytes(int count);
    void waitForNextEvent(qint64 remainingNs);
    void onError(QSerialPort::SerialPortError error);
    StatusMessage describeOpenFailure(const QString &device,
                                      QSerialPort::SerialPortError error) const;

    QSerialPort port;
    QTimer passTimer; // bounds one blocking pass of the reply wait
    bool linkLost = false;
    bool abortRequested = false;
};

} // namespace vardeck
