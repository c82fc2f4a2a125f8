#include "../serial/linekinds.h"
#include "../serial/terminalfixture.h"
#include "commandexchange.h"
#include "commands.h"
#include "networkchannel.h"
#include "ser2netserver.h"
#include "statusmessages.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

using termsim::Behaviour;
using vardeck::PortChoice;

namespace {

// How the window shows a command's outcome.
vardeck::StatusMessage windowMessage(const vardeck::CommandResult &result)
{
    return vardeck::messages::describe(result.outcome, vardeck::messages::Wording::Window);
}

// How the window reaches the simulated terminal.
enum class Route {
    ListenRaw,      // the simulator itself on a loopback TCP port
    Ser2netRaw,     // ser2net's raw TCP accepter in front of the simulator's pseudo-terminal
    Ser2netRfc2217, // ser2net's telnet(rfc2217) accepter
};

// The line settings ser2net starts with: the RFC 2217 route must change them to 9600.
const QString ServerLineSettings = QStringLiteral("19200n81");
constexpr int ServerBaudRate = 19200;

// 512 logo bytes in which 0xFF (telnet's escape byte) is frequent, with 0xFF 0xFF pairs.
QByteArray logoImage()
{
    QByteArray image;
    for (int i = 0; i < 512; ++i)
        image.append(char(i % 3 == 0 ? 0xFF : (i * 37) & 0xFF));
    return image;
}

QByteArray logoText(const QByteArray &image)
{
    QByteArray text;
    for (int n = 0; n < 32; ++n)
        text += image.mid(n * 16, 16).toHex().toUpper() + "\r\n";
    return text;
}

// Sockets whose connecting stands for a name that does not resolve or a host that never
// answers; nothing is sent anywhere.
class UnresolvableSocket : public QTcpSocket
{
public:
    void connectToHost(const QString &, quint16, OpenMode, NetworkLayerProtocol) override
    {
        setSocketError(HostNotFoundError);
        setErrorString(QStringLiteral("Host not found"));
        emit errorOccurred(HostNotFoundError);
    }
};

class UnansweringSocket : public QTcpSocket
{
public:
    void connectToHost(const QString &, quint16, OpenMode, NetworkLayerProtocol) override
    {
        setSocketState(ConnectingState);
    }
};

// A server on a loopback port that sends without end once a client connects: `chunk`, every
// millisecond, whatever the client says.
class FloodingServer : public QTcpServer
{
public:
    explicit FloodingServer(QByteArray chunk)
        : chunk(std::move(chunk))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = nextPendingConnection())
                clients << client;
        });
        connect(&pump, &QTimer::timeout, this, [this] {
            for (QTcpSocket *client : std::as_const(clients)) {
                if (client->state() == QAbstractSocket::ConnectedState &&
                    client->bytesToWrite() < 1024 * 1024)
                    client->write(this->chunk);
                client->readAll();
            }
        });
        pump.start(1);
    }

private:
    QByteArray chunk;
    QList<QTcpSocket *> clients;
    QTimer pump;
};

// A server on a loopback port that greets every client with `greeting` once and keeps what it
// is sent.
class GreetingServer : public QTcpServer
{
public:
    explicit GreetingServer(QByteArray greeting)
        : greeting(std::move(greeting))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = nextPendingConnection()) {
                connect(client, &QTcpSocket::readyRead, this,
                        [this, client] { received += client->readAll(); });
                client->write(this->greeting);
            }
        });
    }

    QByteArray received;

private:
    QByteArray greeting;
};

} // namespace

Q_DECLARE_METATYPE(Route)

class TestNetwork : public QObject
{
    Q_OBJECT

private slots:
    void everyOperation_data();
    void everyOperation();
    void echoWithNoTerminal_data();
    void echoWithNoTerminal();
    void lineBaudRate_data();
    void lineBaudRate();
    void serverStoppedMidDownload_data();
    void serverStoppedMidDownload();
    void lateReplyNeverReachesTheNextWindow_data();
    void lateReplyNeverReachesTheNextWindow();
    void connectFailure_data();
    void connectFailure();
    void misbehavingServer_data();
    void misbehavingServer();
    void textModeServer_data();
    void textModeServer();
    void serverNoticeShownAsSuch_data();
    void serverNoticeShownAsSuch();
    void noticeKeptWhenAWriteMeetsTheClosedConnection();

private:
    // Starts the simulated terminal and, for the ser2net routes, ser2net in front of it, and
    // points the window's port box at them.
    bool reach(Route route, const Behaviour &behaviour = {});
    QString writeLogo(const QByteArray &text);

    TerminalFixture f;
    Ser2netServer server;
    QTemporaryDir folder;
};

bool TestNetwork::reach(Route route, const Behaviour &behaviour)
{
    server.stop();
    QString error;
    if (route == Route::ListenRaw) {
        f.terminal = std::make_unique<termsim::TerminalSimulator>(behaviour);
        if (!f.terminal->listen(0, &error)) {
            qWarning() << "simulated terminal:" << error;
            return false;
        }
        f.window = std::make_unique<Form1Window>();
        f.ui().COM1->setText(QStringLiteral("tcp://127.0.0.1:%1").arg(f.terminal->listeningPort()));
        f.window->show();
        return true;
    }
    if (!f.start(behaviour))
        return false;
    const auto mode =
        route == Route::Ser2netRaw ? Ser2netServer::Mode::Raw : Ser2netServer::Mode::Rfc2217;
    if (!server.start(f.terminal->devicePath(), mode, ServerLineSettings, &error)) {
        qWarning() << error;
        return false;
    }
    f.ui().COM1->setText(server.portText());
    return true;
}

QString TestNetwork::writeLogo(const QByteArray &text)
{
    const QString path = folder.filePath(QStringLiteral("logo.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the logo fixture");
    return path;
}

void TestNetwork::everyOperation_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<Behaviour>("line");
    QTest::newRow("simulator on TCP") << Route::ListenRaw << Behaviour();
    QTest::newRow("ser2net raw") << Route::Ser2netRaw << Behaviour();
    QTest::newRow("ser2net telnet(rfc2217)") << Route::Ser2netRfc2217 << Behaviour();
    // ser2net carries whatever the line behind it does.
    for (const LineKind &kind : lineKinds()) {
        QTest::addRow("simulator on TCP, %s", kind.name) << Route::ListenRaw << kind.line;
        QTest::addRow("ser2net raw, %s", kind.name) << Route::Ser2netRaw << kind.line;
        QTest::addRow("ser2net telnet(rfc2217), %s", kind.name)
            << Route::Ser2netRfc2217 << kind.line;
    }
}

void TestNetwork::everyOperation()
{
    QFETCH(Route, route);
    QFETCH(Behaviour, line);
    Behaviour behaviour = onLine({"", line});
    behaviour.serialNumber = hex("A1FFC3");
    QVERIFY(reach(route, behaviour));

    const auto run = [this](QAbstractButton *button, const char *wire, const QString &status) {
        f.terminal->clearHistory();
        click(button);
        QCOMPARE(f.status(), status);
        // The simulator notes an exchange once it has replied: wait for it, so that it is not
        // counted with the next command's.
        QTRY_COMPARE(f.terminal->exchanges().size(), 1);
        QCOMPARE(f.terminal->receivedBytes().toHex(' '), hex(wire).toHex(' '));
    };
    f.ui().oem_log->setChecked(true);
    run(f.ui().Command1, "12 0520020000", QStringLiteral("设置成功！"));
    run(f.ui().Cmd2, "63 0507120000", QStringLiteral("设置成功！"));
    run(f.ui().Command4, "12 021F", QStringLiteral("通讯成功！"));
    QCOMPARE(f.ui().xlh->text(), QStringLiteral("A1FFC3"));
    f.ui().xlh->setText(QStringLiteral("FF00FF"));
    run(f.ui().Command5, "12 050FFF00FF", QStringLiteral("设置成功！"));
    QCOMPARE(f.terminal->serialNumber(), hex("FF00FF"));

    f.terminal->clearHistory();
    const QString logo = writeLogo(logoText(logoImage()));
    f.window->setLogoFileChooser([logo](QWidget *, const QString &) { return logo; });
    click(f.ui().OpenFile);
    click(f.ui().DOWNLOG);
    QCOMPARE(f.status(), QStringLiteral("下载完成！"));
    QTRY_COMPARE(f.terminal->exchanges().size(), 32);
    QCOMPARE(f.terminal->logoImage().toHex(), logoImage().toHex());
    QCOMPARE(f.terminal->receivedBytes().size(), 32 * 21);
}

void TestNetwork::echoWithNoTerminal_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<Behaviour>("line");
    QTest::addColumn<QString>("button");
    for (const LineKind &kind : lineKinds()) {
        if (!echoes(kind))
            continue;
        for (const char *button : {"Command1", "Command4"}) {
            QTest::addRow("ser2net raw, %s, %s", kind.name, button)
                << Route::Ser2netRaw << kind.line << button;
            QTest::addRow("ser2net telnet(rfc2217), %s, %s", kind.name, button)
                << Route::Ser2netRfc2217 << kind.line << button;
        }
    }
}

// An RS-485 adapter behind a device server with nobody on the bus gives back only the frame:
// never a success, and the whole message says what came.
void TestNetwork::echoWithNoTerminal()
{
    QFETCH(Route, route);
    QFETCH(Behaviour, line);
    QFETCH(QString, button);
    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    QVERIFY(reach(route, onLine({"", line}, silent)));
    f.ui().xlh->setText(QStringLiteral("ABCDEF"));

    click(f.window->findChild<QPushButton *>(button));

    QCOMPARE(f.status(), QStringLiteral("通讯失败！"));
    QVERIFY2(f.wholeStatus().contains(QStringLiteral("只传回了这帧命令的回声")),
             qPrintable(f.wholeStatus()));
    QCOMPARE(f.ui().xlh->text(), QStringLiteral("ABCDEF"));
}

void TestNetwork::lineBaudRate_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<int>("baudRate");
    QTest::newRow("raw: the server's own settings") << Route::Ser2netRaw << ServerBaudRate;
    QTest::newRow("telnet(rfc2217): 9600 asked for") << Route::Ser2netRfc2217 << 9600;
}

void TestNetwork::lineBaudRate()
{
    QFETCH(Route, route);
    QFETCH(int, baudRate);
    QVERIFY(reach(route));
    click(f.ui().Command1);
    QCOMPARE(f.status(), QStringLiteral("设置成功！"));
    QTRY_COMPARE(f.terminal->exchanges().size(), 1);
    QCOMPARE(f.terminal->exchanges().constFirst().lineBaudRate, baudRate);
}

void TestNetwork::serverStoppedMidDownload_data()
{
    QTest::addColumn<Route>("route");
    QTest::newRow("ser2net raw") << Route::Ser2netRaw;
    QTest::newRow("ser2net telnet(rfc2217)") << Route::Ser2netRfc2217;
}

void TestNetwork::serverStoppedMidDownload()
{
    QFETCH(Route, route);
    Behaviour slow;
    slow.replyDelayMs = 30;
    QVERIFY(reach(route, slow));
    const QString logo = writeLogo(logoText(logoImage()));
    f.window->setLogoFileChooser([logo](QWidget *, const QString &) { return logo; });
    click(f.ui().OpenFile);

    DuringWait during;
    during.after(300, [this] { server.stop(); });
    QElapsedTimer clock;
    clock.start();
    click(f.ui().DOWNLOG);

    QCOMPARE(f.status(), QStringLiteral("通讯失败！"));
    QVERIFY2(f.wholeStatus().contains(QStringLiteral("连接断开")), qPrintable(f.wholeStatus()));
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(f.terminal->exchanges().size() < 32);
    QVERIFY(!f.ui().PBar1->isVisible());
    QVERIFY(f.ui().DOWNLOG->isEnabled());

    // The window goes on: the next click finds nobody listening and says so.
    click(f.ui().Command1);
    QVERIFY2(f.status().contains(QStringLiteral("连接被拒绝")), qPrintable(f.status()));
}

void TestNetwork::lateReplyNeverReachesTheNextWindow_data()
{
    serverStoppedMidDownload_data();
}

// A window that gives up on a late reply, then another window, as a program started right after
// would open it: only what the first left in the runtime folder links the two.
void TestNetwork::lateReplyNeverReachesTheNextWindow()
{
    QFETCH(Route, route);
    Behaviour late;
    late.replyDelayMs = 1300;
    QVERIFY(reach(route, late));
    click(f.ui().Command1);
    QCOMPARE(f.status(), QStringLiteral("通讯失败！"));

    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    f.terminal->setBehaviour(silent);
    Form1Window next;
    next.form().COM1->setText(server.portText());
    next.show();
    click(next.form().Command5);
    QCOMPARE(next.form().HELP1->text(), QStringLiteral("通讯失败！"));
    QTRY_COMPARE(f.terminal->exchanges().size(), 2);
    QCOMPARE(f.terminal->exchanges().constLast().reply, QByteArray());
}

void TestNetwork::connectFailure_data()
{
    QTest::addColumn<QString>("portText"); // %1: a loopback port where nothing listens
    QTest::addColumn<int>("socketKind");   // 0: a real socket, 1: unresolvable, 2: unanswering
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("atLeastMs");

    QTest::newRow("nothing listens") << "tcp://127.0.0.1:%1" << 0 << "连接被拒绝" << 0;
    QTest::newRow("nothing listens, IPv6") << "rfc2217://[::1]:%1" << 0 << "连接被拒绝" << 0;
    QTest::newRow("name does not resolve")
        << "tcp://terminal.site.example:4001" << 1 << "找不到主机" << 0;
    QTest::newRow("host never answers")
        << "rfc2217://192.0.2.7:2217" << 2 << "主机没有应答" << 3000;
}

void TestNetwork::connectFailure()
{
    QFETCH(QString, portText);
    QFETCH(int, socketKind);
    QFETCH(QString, cause);
    QFETCH(int, atLeastMs);

    quint16 freePort = 0;
    {
        const bool ipv6 = portText.contains(QStringLiteral("[::1]"));
        QTcpServer probe;
        if (!probe.listen(ipv6 ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost, 0)) {
            if (ipv6)
                QSKIP("this machine has no IPv6 loopback address");
            QFAIL("no free loopback port");
        }
        freePort = probe.serverPort();
    }
    vardeck::TerminalLink link;
    if (socketKind == 1)
        link.setSocketFactory([] { return std::make_unique<UnresolvableSocket>(); });
    else if (socketKind == 2)
        link.setSocketFactory([] { return std::make_unique<UnansweringSocket>(); });
    const PortChoice port =
        vardeck::choosePort(portText.contains(u'%') ? portText.arg(freePort) : portText);
    QVERIFY(!port.error);

    int passes = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&passes] { ++passes; });
    ticker.start(100);
    QElapsedTimer clock;
    clock.start();
    const vardeck::CommandResult result =
        vardeck::runCommand(link, port, vardeck::settingsCommand(18, {}));
    const qint64 elapsed = clock.elapsed();

    QVERIFY(!result.acknowledged());
    const vardeck::StatusMessage message = windowMessage(result);
    QVERIFY2(message.line().contains(cause), qPrintable(message.line()));
    QVERIFY2(message.fullText().contains(port.displayName()), qPrintable(message.fullText()));
    QVERIFY2(elapsed >= atLeastMs && elapsed < atLeastMs + 1000,
             qPrintable(QString::number(elapsed)));
    // The window's events were served all the while.
    QVERIFY(passes >= atLeastMs / 100 - 2);
    QVERIFY(!link.isOpen());
}

void TestNetwork::misbehavingServer_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<int>("withinMs");

    // Zero bytes are never the acknowledgement of machine 18: the first reply byte mismatches.
    QTest::newRow("raw flood") << "tcp" << QByteArray(16 * 1024, '\0') << "通讯失败！" << 1500;
    QTest::newRow("telnet flood") << "rfc2217" << QByteArray(16 * 1024, '\0')
                                  << "服务器未确认串口设置" << 4000;
    // Asking for options without end, never confirming the line settings.
    QTest::newRow("endless negotiation")
        << "rfc2217" << hex("FFFD18FFFB01FFFE2C").repeated(100) << "服务器" << 4000;
}

void TestNetwork::misbehavingServer()
{
    QFETCH(QString, scheme);
    QFETCH(QByteArray, chunk);
    QFETCH(QString, cause);
    QFETCH(int, withinMs);

    FloodingServer flood(chunk);
    QVERIFY(flood.listen(QHostAddress::LocalHost, 0));
    vardeck::TerminalLink link;
    const PortChoice port = vardeck::choosePort(
        QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(flood.serverPort()));
    QElapsedTimer clock;
    clock.start();
    const vardeck::CommandResult result =
        vardeck::runCommand(link, port, vardeck::settingsCommand(18, {}));

    QVERIFY(!result.acknowledged());
    const vardeck::StatusMessage message = windowMessage(result);
    QVERIFY2(message.line().contains(cause), qPrintable(message.line()));
    QVERIFY2(clock.elapsed() < withinMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!link.isOpen());
}

void TestNetwork::textModeServer_data()
{
    QTest::addColumn<QByteArray>("refusal");

    QTest::newRow("WONT BINARY") << hex("FFFC00");
    QTest::newRow("DONT BINARY") << hex("FFFE00");
}

// A server that takes the COM port option and confirms 9600,n,8,1 but refuses binary: in text
// mode the reply's bytes could arrive changed, so no frame goes out.
void TestNetwork::textModeServer()
{
    QFETCH(QByteArray, refusal);
    const QByteArray confirmations = hex("FFFA2C6500002580FFF0 FFFA2C6608FFF0 FFFA2C6701FFF0"
                                         "FFFA2C6801FFF0 FFFA2C6901FFF0");
    GreetingServer server(refusal + hex("FFFD2C") + confirmations);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    vardeck::TerminalLink link;
    const PortChoice port =
        vardeck::choosePort(QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.serverPort()));
    QElapsedTimer clock;
    clock.start();
    const vardeck::CommandResult result =
        vardeck::runCommand(link, port, vardeck::serialReadCommand(18));

    QVERIFY(!result.acknowledged());
    const vardeck::StatusMessage message = windowMessage(result);
    QVERIFY2(message.line().contains(QStringLiteral("不接受二进制传输")),
             qPrintable(message.line()));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(50);
    // Telnet commands only: the address byte and the frame never went out.
    QVERIFY2(!server.received.contains(hex("12021F")), server.received.toHex(' ').constData());
}

void TestNetwork::serverNoticeShownAsSuch_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QByteArray>("notice"); // empty: a real ser2net whose device is missing
    // How many connections may be tried before the notice must have been shown. ser2net's
    // telnet accepter resets a connection now and then without writing its notice first, when
    // the line settings arrive while it gives up on the device (a few in a hundred with a
    // client that answers at once); the notice is then never on the wire.
    QTest::addColumn<int>("attempts");

    QTest::newRow("ser2net raw, device missing") << "tcp" << QByteArray() << 1;
    QTest::newRow("ser2net telnet(rfc2217), device missing") << "rfc2217" << QByteArray() << 4;
    QTest::newRow("a server's notice, then it hangs up")
        << "tcp" << QByteArray("Port already in use\r\n") << 1;
}

// A device server that cannot reach its serial device says so in text: that text is what the
// user reads, not a wrong reply byte or a dropped connection.
void TestNetwork::serverNoticeShownAsSuch()
{
    QFETCH(QString, scheme);
    QFETCH(QByteArray, notice);
    QFETCH(int, attempts);

    QString portText;
    GreetingServer greeter(notice);
    server.stop();
    if (notice.isEmpty()) {
        QString error;
        const auto mode = scheme == "tcp" ? Ser2netServer::Mode::Raw : Ser2netServer::Mode::Rfc2217;
        QVERIFY2(
            server.start(QStringLiteral("/dev/ttyNoSuchPort9"), mode, ServerLineSettings, &error),
            qPrintable(error));
        portText = server.portText();
    } else {
        QVERIFY(greeter.listen(QHostAddress::LocalHost, 0));
        connect(&greeter, &QTcpServer::newConnection, &greeter, [&greeter] {
            for (QTcpSocket *client : greeter.findChildren<QTcpSocket *>())
                client->disconnectFromHost();
        });
        portText = QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(greeter.serverPort());
    }
    const QString expected = QStringLiteral("设备服务器报告：") +
                             (notice.isEmpty() ? QStringLiteral("Device open failure")
                                               : QString::fromLatin1(notice.trimmed()));
    const QString resetWithoutNotice = QStringLiteral("服务器断开了连接：") + portText;
    vardeck::TerminalLink link;
    for (int attempt = 1;; ++attempt) {
        const vardeck::CommandResult result = vardeck::runCommand(
            link, vardeck::choosePort(portText), vardeck::settingsCommand(18, {}));
        QVERIFY(!result.acknowledged());
        const vardeck::StatusMessage message = windowMessage(result);
        QVERIFY2(message.detail.contains(portText), qPrintable(message.detail));
        const QString line = message.line();
        if (line.startsWith(expected))
            break;
        // The one other outcome allowed: the server hung up and what it said never arrived.
        QVERIFY2(attempt < attempts && line == resetWithoutNotice, qPrintable(line));
    }
    server.stop();
}

// A server that writes its notice and hangs up while nothing of this program reads, as one that
// cannot open its device does between the connection and the first frame: the frame's write
// then fails, the socket closes its descriptor, and the notice is still to be read from the
// channel.
void TestNetwork::noticeKeptWhenAWriteMeetsTheClosedConnection()
{
    const QByteArray notice("Device open failure: no such file\r\n");
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    QSemaphore hungUp;
    // The server runs on a thread of its own, so that its notice and its hang-up reach this
    // side while this thread handles no event.
    std::unique_ptr<QThread> serverThread(QThread::create([&listener, &notice, &hungUp] {
        if (listener.waitForNewConnection(5000)) {
            QTcpSocket *client = listener.nextPendingConnection();
            client->write(notice);
            client->waitForBytesWritten(5000);
            client->close();
        }
        listener.close();
        listener.moveToThread(QCoreApplication::instance()->thread());
        hungUp.release();
    }));
    listener.moveToThread(serverThread.get());
    serverThread->start();

    vardeck::NetworkChannel channel;
    const PortChoice port =
        vardeck::choosePort(QStringLiteral("tcp://127.0.0.1:%1").arg(listener.serverPort()));
    QVERIFY(!channel.open(port, [](std::chrono::nanoseconds) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return true;
    }));
    QVERIFY(hungUp.tryAcquire(1, 5000));
    QThread::msleep(50); // the hang-up arrives
    bool written = channel.writeAll(QByteArray(1, '\x12'));
    QThread::msleep(50); // the server's answer to bytes on a closed connection: a reset
    written = written && channel.writeAll(QByteArray::fromHex("021F000000"));
    QVERIFY(!written);
    QVERIFY(channel.isLost());
    const QByteArray stillReadable =
        channel.device().isOpen() ? channel.device().readAll() : QByteArray();
    QCOMPARE(stillReadable + channel.takeLastWords(), notice);
    serverThread->wait();
}

QTEST_MAIN(TestNetwork)
#include "tst_network.moc"
