/*
 * Drives a telnet::Session by hand, without a socket: raw server bytes go in through feed(), and
 * the data and answers that come out are compared with literal telnet sequences. The feed and
 * binary tests build a new session for each row and call opening() first, so the server's bytes
 * count as replies to that offer. They then check which bytes reach the data, what is sent back,
 * and whether line settings and binary mode end up agreed, refused or still open.
 */
#include "telnet.h"

#include <QTest>

namespace telnet = vardeck::telnet;

namespace {

// fromHex() skips characters that are not hex digits, so spaces in the texts only group the
// commands.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The five requests that set 9600,n,8,1 without flow control.
const QByteArray SettingsRequest = hex("FFFA2C0100002580FFF0"
                                       "FFFA2C0208FFF0"
                                       "FFFA2C0301FFF0"
                                       "FFFA2C0401FFF0"
                                       "FFFA2C0501FFF0");
// The server's codes are the request's plus 100: 0x01 becomes 0x65, 0x05 becomes 0x69. The baud
// rate 0x2580 is 9600 again; a different one counts as a refusal.
const QByteArray AllConfirmations = hex("FFFA2C6500002580FFF0"
                                        "FFFA2C6608FFF0"
                                        "FFFA2C6701FFF0"
                                        "FFFA2C6801FFF0"
                                        "FFFA2C6901FFF0");

} // namespace

class TestTelnet : public QObject
{
    Q_OBJECT

private slots:
    void opening();
    void escapeData_data();
    void escapeData();
    void feed_data();
    void feed();
    void binaryMode_data();
    void binaryMode();
};

void TestTelnet::opening()
{
    telnet::Session session;
    // WILL binary, go-ahead suppression, COM port; DO binary, go-ahead suppression.
    QCOMPARE(session.opening(), hex("FFFB00 FFFB03 FFFB2C FFFD00 FFFD03"));
}

void TestTelnet::escapeData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("no 0xFF") << hex("121C55") << hex("121C55");
    QTest::newRow("0xFF doubled") << hex("12FF34") << hex("12FFFF34");
    // Each 0xFF is doubled on its own, so a pair in the data must not be taken for one already
    // escaped.
    QTest::newRow("two in a row") << hex("FFFF") << hex("FFFFFFFF");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestTelnet::escapeData()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, sent);
    QCOMPARE(telnet::escapeData(data), sent);
}

void TestTelnet::feed_data()
{
    QTest::addColumn<QByteArrayList>("received"); // one entry a read
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("refused");

    const QByteArray none;
    QTest::newRow("plain data") << QByteArrayList{hex("1234")} << hex("1234") << none << false
                                << false;
    QTest::newRow("doubled 0xFF is one data byte")
        << QByteArrayList{hex("FFFF12")} << hex("FF12") << none << false << false;
    // The first read ends on a lone 0xFF, which the session must remember until the next feed()
    // shows what it belongs to.
    QTest::newRow("doubled 0xFF split between reads")
        << QByteArrayList{hex("12FF"), hex("FF34")} << hex("12FF34") << none << false << false;
    QTest::newRow("no operation and go-ahead dropped")
        << QByteArrayList{hex("12FFF1FFF934")} << hex("1234") << none << false << false;
    QTest::newRow("server takes COM port: settings asked")
        << QByteArrayList{hex("FFFD2C")} << none << SettingsRequest << false << false;
    // These accept what opening() offered and asked for; answering an acceptance could start an
    // endless exchange.
    QTest::newRow("server takes binary as asked: no answer")
        << QByteArrayList{hex("FFFB00FFFD00")} << none << none << false << false;
    // WILL (FB) is refused with DONT (FE); in the next row DO (FD) is refused with WONT (FC).
    QTest::newRow("echo refused") << QByteArrayList{hex("FFFB01")} << none << hex("FFFE01") << false
                                  << false;
    QTest::newRow("unknown option refused")
        << QByteArrayList{hex("FFFD18")} << none << hex("FFFC18") << false << false;
    QTest::newRow("request repeated endlessly: answered once")
        << QByteArrayList(200, hex("FFFD2C")) << none << SettingsRequest << false << false;
    QTest::newRow("all settings confirmed") << QByteArrayList{hex("FFFD2C"), AllConfirmations}
                                            << none << SettingsRequest << true << false;
    // The lambda runs on the spot and cuts the 38 bytes into 38 reads, so a confirmation must be
    // pieced together across feed() calls.
    QTest::newRow("confirmations split in single bytes") << [] {
        QByteArrayList bytes;
        for (const char c : AllConfirmations)
            bytes << QByteArray(1, c);
        return bytes;
    }() << none << none << true << false;
    QTest::newRow("COM port refused")
        << QByteArrayList{hex("FFFE2C")} << none << none << false << true;
    // 0x4B00 is 19200, not the 9600 asked for.
    QTest::newRow("other baud rate confirmed")
        << QByteArrayList{hex("FFFA2C6500004B00FFF0")} << none << none << false << true;
    QTest::newRow("notification is not confirmation")
        << QByteArrayList{hex("FFFA2C6B00FFF0 FFFA2C6A00FFF0")} << none << none << false << false;
    QTest::newRow("subnegotiation bytes never reach the data")
        << QByteArrayList{hex("FFFA2C121212FFF0 13")} << hex("13") << none << false << false;
    // The body is too long to be a confirmation, so neither flag is set, yet parsing must resume
    // after FF F0 and deliver 14 as data.
    QTest::newRow("over-long subnegotiation ignored")
        << QByteArrayList{hex("FFFA2C65") + QByteArray(100, '\x12') + hex("FFF0 14")} << hex("14")
        << none << false << false;
    // FF FB cuts the confirmation short, so it sets no flag; WILL echo is still refused and 15 is
    // data again.
    QTest::newRow("command inside subnegotiation ends it")
        << QByteArrayList{hex("FFFA2C6500FFFB01 15")} << hex("15") << hex("FFFE01") << false
        << false;
}

void TestTelnet::feed()
{
    QFETCH(QByteArrayList, received);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, answer);
    QFETCH(bool, confirmed);
    QFETCH(bool, refused);

    // The opening bytes are dropped here, so gotAnswer holds only what feed() returns.
    telnet::Session session;
    (void)session.opening();
    QByteArray gotData;
    QByteArray gotAnswer;
    for (const QByteArray &chunk : received) {
        const telnet::Session::Fed fed = session.feed(chunk);
        gotData += fed.data;
        gotAnswer += fed.answer;
    }
    QCOMPARE(gotData.toHex(' '), data.toHex(' '));
    QCOMPARE(gotAnswer.toHex(' '), answer.toHex(' '));
    QCOMPARE(session.lineSettingsConfirmed(), confirmed);
    QCOMPARE(session.lineSettingsRefused(), refused);
}

void TestTelnet::binaryMode_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<bool>("agreed");
    QTest::addColumn<bool>("refused");

    QTest::newRow("both ways agreed") << hex("FFFD00 FFFB00") << true << false;
    // One direction alone sets neither flag: the outcome is still open.
    QTest::newRow("only the server's way") << hex("FFFB00") << false << false;
    QTest::newRow("server will not send binary") << hex("FFFD00 FFFC00") << false << true;
    QTest::newRow("server will not take binary") << hex("FFFB00 FFFE00") << false << true;
    // A later WONT overrides the agreement, so binaryAgreed() must fall back to false.
    QTest::newRow("agreed, then taken back") << hex("FFFD00 FFFB00 FFFC00") << false << true;
}

// A server in text mode would hand a CR of the line on as CR NUL and could change other bytes.
void TestTelnet::binaryMode()
{
    QFETCH(QByteArray, received);
    QFETCH(bool, agreed);
    QFETCH(bool, refused);

    telnet::Session session;
    (void)session.opening();
    (void)session.feed(received);
    QCOMPARE(session.binaryAgreed(), agreed);
    QCOMPARE(session.binaryRefused(), refused);
}

QTEST_GUILESS_MAIN(TestTelnet)
#include "tst_telnet.moc"
