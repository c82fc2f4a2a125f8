#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real ser2net bridging one serial device to a TCP port on 127.0.0.1, with a configuration of
// its own in a temporary folder. The port is a free one found at start().
class Ser2netServer
{
public:
    enum class Mode { Raw, Rfc2217 };

    ~Ser2netServer() { stop(); }

    // Starts ser2net on `device`, with `lineSettings` (such as "19200n81") as its own settings
    // of the line, and waits until it accepts connections. False, with a reason, on failure.
    [[nodiscard]] bool start(const QString &device, Mode mode, const QString &lineSettings,
                             QString *error);
    void stop();
    // By default ser2net holds each reply back some 3 ms to send it together with what may
    // follow; the harness turns that off (chardelay: false, as the README advises) unless told
    // to keep ser2net's default.
    void setCharDelay(bool on) { charDelay = on; }
    quint16 port() const { return tcpPort; }
    // The port box's text for this server.
    QString portText() const;

private:
    Mode serverMode = Mode::Raw;
    QTemporaryDir folder;
    QProcess process;
    quint16 tcpPort = 0;
    bool charDelay = false;
};
