#pragma once

#include "failure.h"
#include "portname.h"

#include <QByteArray>
#include <QIODevice>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace vardeck {

// One way of reaching the terminal's line: a local serial port or a network socket. The link
// reads replies from device() and never knows which it has.
// What is kept of the bytes a server sends instead of a reply: enough for its notice.
constexpr qsizetype ServerTextLimit = 256;

class LinkChannel : public QObject
{
    Q_OBJECT

public:
    // Waits at most the given time for the next event, letting the window process its own;
    // false when the operation was called off meanwhile.
    using WaitPass = std::function<bool(std::chrono::nanoseconds)>;

    using QObject::QObject;

    // Opens the line to `port`; nullopt on success. A wait for the line (a network connection)
    // runs through `waitPass` and is bounded.
    [[nodiscard]] virtual std::optional<Failure> open(const PortChoice &port,
                                                      const WaitPass &waitPass) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
    [[nodiscard]] virtual QIODevice &device() = 0;
    // Hands every byte over and returns once they are on their way (on a local port: once they
    // have left it); false when the line went away.
    [[nodiscard]] virtual bool writeAll(const QByteArray &bytes) = 0;
    // Takes into device() what has arrived so far, without waiting.
    virtual void pullReceived() = 0;

    // The line went away while it was open (an adapter pulled out, the connection dropped).
    [[nodiscard]] bool isLost() const { return lost; }
    // What had arrived but could no longer be read from device() once the line went away (a
    // server's last words before it hung up); empty for a line that keeps them readable.
    [[nodiscard]] virtual QByteArray takeLastWords() { return {}; }

protected:
    void markLost() { lost = true; }
    void clearLost() { lost = false; }

private:
    bool lost = false;
};

} // namespace vardeck
