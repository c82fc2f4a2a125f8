/*
 * Runs a ser2net process for one serial device and returns from start() once a TCP connection to
 * it succeeds. start() picks a loopback port, writes the YAML configuration into the temporary
 * folder, launches the program and polls the port. Each failure on the way goes through one lambda
 * that stores the reason and calls stop(). The chosen mode and port are kept, since portText()
 * builds its address from them.
 */
#include "ser2netserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

constexpr int StartLimitMs = 5000;
constexpr int ProbeIntervalMs = 20;

// Port 0 lets the system pick a free port. The probe closes on return, which releases the port for
// ser2net to bind; 0 means that none was found.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Waits up to 100 ms for the connection, then drops it at once without a closing handshake in Qt.
bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool connected = socket.waitForConnected(ProbeIntervalMs * 5);
    socket.abort();
    return connected;
}

} // namespace

bool Ser2netServer::start(const QString &device, Mode mode, const QString &lineSettings,
                          QString *error)
{
    // The caller must pass a valid error pointer. The text is built before stop() runs, so it can
    // still hold the output of the live process.
    const auto failWith = [this, error](const QString &text) {
        *error = text;
        stop();
        return false;
    };
    serverMode = mode;
    tcpPort = freeLoopbackPort();
    if (!folder.isValid() || tcpPort == 0)
        return failWith(QStringLiteral("no temporary folder or no free loopback port"));
    const QString accepter = mode == Mode::Raw ? QStringLiteral("tcp,127.0.0.1,%1")
                                               : QStringLiteral("telnet(rfc2217),tcp,127.0.0.1,%1");
    // The four values go in through a single arg() call, so a percent sign in the device name is
    // not taken for a placeholder.
    const QString config =
        QStringLiteral("connection: &terminal\n"
                       "  accepter: %1\n"
                       "  connector: serialdev,%2,%3,local\n"
                       "  options:\n"
                       "    kickolduser: true\n"
                       "%4")
            .arg(accepter.arg(tcpPort), device, lineSettings,
                 charDelay ? QString() : QStringLiteral("    chardelay: false\n"));
    const QString configPath = folder.filePath(QStringLiteral("ser2net.yaml"));
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        return failWith(QStringLiteral("cannot write %1").arg(configPath));
    // Closing flushes the text to disk before ser2net reads it.
    file.close();

    process.setProcessChannelMode(QProcess::MergedChannels);
    // -n: stay in the foreground; -u: no lock files, the simulated line is ours alone.
    process.start(QStringLiteral("ser2net"),
                  {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("-c"), configPath,
                   QStringLiteral("-P"), folder.filePath(QStringLiteral("ser2net.pid"))});
    if (!process.waitForStarted())
        return failWith(QStringLiteral("ser2net does not start: %1 (scripts/install-deps.sh "
                                       "installs it)")
                            .arg(process.errorString()));
    QElapsedTimer clock;
    clock.start();
    // A started process need not be listening yet, hence the repeated probes, given up after 5000
    // ms.
    while (!accepts(tcpPort)) {
        if (process.state() != QProcess::Running || clock.elapsed() > StartLimitMs)
            return failWith(QStringLiteral("ser2net does not listen on %1: %2")
                                .arg(tcpPort)
                                .arg(QString::fromLocal8Bit(process.readAll())));
        QThread::msleep(ProbeIntervalMs);
    }
    return true;
}

// Does nothing when no process runs, so it may be called before start() or twice. A process that
// ignores terminate() for 5000 ms is killed.
void Ser2netServer::stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(StartLimitMs)) {
        process.kill();
        process.waitForFinished();
    }
}

QString Ser2netServer::portText() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(serverMode == Mode::Raw ? QStringLiteral("tcp") : QStringLiteral("rfc2217"))
        .arg(tcpPort);
}
