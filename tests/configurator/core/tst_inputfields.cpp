/*
 * Checks how text typed into input fields becomes values: a byte, the three bytes of a serial
 * number, and a port, either local or on the network. Each table of rows gives a text and the
 * result it must have, and the slot of the same name without "_data" runs the parser once for each
 * row. Refusals are covered as closely as accepted input, and for network ports the wording of the
 * refusal is checked too. Serial numbers are also taken from bytes to text and back.
 */
#include "inputfields.h"
#include "portname.h"
#include "statusmessages.h"

#include <QTest>

using namespace vardeck;

// Qt Test pairs the slots by name: byteText_data fills the table for byteText, and so on. Renaming
// one of a pair without the other leaves the test without its rows.
class TestInputFields : public QObject
{
    Q_OBJECT

private slots:
    void byteText_data();
    void byteText();
    void serialBytes_data();
    void serialBytes();
    void serialText_data();
    void serialText();
    void serialTextRoundTrip();
    void port_data();
    void port();
    void networkPort_data();
    void networkPort();
};

void TestInputFields::byteText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: not a byte

    QTest::newRow("default") << "18" << 18;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("top") << "255" << 255;
    QTest::newRow("blanks around") << "  30 " << 30;
    // Leading zeros do not make the number octal: "0018" is 18.
    QTest::newRow("leading zeros") << "0018" << 18;
    QTest::newRow("above") << "256" << -1;
    // Too large for a 32-bit int, so this row reaches an overflow in the conversion itself,
    // whereas 256 only fails the range check.
    QTest::newRow("far above") << "99999999999" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("blank") << "   " << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("plus sign") << "+5" << -1;
    QTest::newRow("fraction") << "1.5" << -1;
    QTest::newRow("letters") << "abc" << -1;
    QTest::newRow("hex") << "0x12" << -1;
    QTest::newRow("inner blank") << "1 8" << -1;
    // Unicode counts these as decimal digits, and QChar::isDigit accepts them, but the field takes
    // ASCII digits only.
    QTest::newRow("full-width digits") << "１８" << -1;
}

void TestInputFields::byteText()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const std::optional<quint8> value = parseByteText(text);
    QCOMPARE(value.has_value(), expected >= 0);
    // A refused text has no value to read, so the number is compared only when there is one.
    if (value)
        QCOMPARE(int(*value), expected);
}

// The text is cut into three pairs by position, and each pair is read as hexadecimal up to the
// first character that is no digit. "12345" gives 12, 34 and a lone 5, which becomes 05; "G1"
// stops at once and gives 00. Missing pairs are 00, so no text is refused.
void TestInputFields::serialBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("initial") << "000000" << QByteArray::fromHex("000000");
    QTest::newRow("mixed case") << "a1B2c3" << QByteArray::fromHex("a1b2c3");
    QTest::newRow("two characters") << "12" << QByteArray::fromHex("120000");
    QTest::newRow("five characters") << "12345" << QByteArray::fromHex("123405");
    QTest::newRow("letters after digits") << "1G2H3I" << QByteArray::fromHex("010203");
    QTest::newRow("pair starting with a non-digit") << "G1ABCD" << QByteArray::fromHex("00abcd");
    QTest::newRow("blank inside a pair") << " 1 2AB" << QByteArray::fromHex("0102ab");
    // The blanks keep their places: the first pair is blank and gives 00. Trimming first would
    // give 123400 instead of 001234.
    QTest::newRow("blank pair") << "  1234" << QByteArray::fromHex("001234");
    QTest::newRow("empty") << "" << QByteArray::fromHex("000000");
}

void TestInputFields::serialBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    const auto bytes = serialNumberBytes(text);
    // The length is passed explicitly, so zero bytes are copied like others and do not end the
    // array.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())), expected);
}

void TestInputFields::serialText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("digits") << QByteArray::fromHex("123456") << "123456";
    QTest::newRow("upper-case letters") << QByteArray::fromHex("abcdef") << "ABCDEF";
    QTest::newRow("small bytes keep their zero") << QByteArray::fromHex("010203") << "010203";
    QTest::newRow("zero") << QByteArray::fromHex("000000") << "000000";
}

void TestInputFields::serialText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // The casts keep bytes such as 0xAB in the range 0 to 255, as plain char may be signed.
    QCOMPARE(serialNumberText({quint8(bytes[0]), quint8(bytes[1]), quint8(bytes[2])}), expected);
}

// The samples hold small bytes, a zero and 0xFF. Without padding, 05 00 FF could come out as
// "50FF", which reads back as 50 FF 00.
void TestInputFields::serialTextRoundTrip()
{
    // A number read from a terminal and written back must send the same three bytes.
    for (const std::array<quint8, 3> serial :
         {std::array<quint8, 3>{0x05, 0x00, 0xFF}, std::array<quint8, 3>{0x0A, 0x10, 0x01}})
        QCOMPARE(serialNumberBytes(serialNumberText(serial)), serial);
}

void TestInputFields::port_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("device"); // empty: refused with a message

    // Ports are numbered from 1 but the devices from 0, so N stands for /dev/ttyS(N-1). This is
    // also why "0" is refused below.
    QTest::newRow("first port") << "1"
                                << "/dev/ttyS0";
    QTest::newRow("third port, blanks") << " 3 "
                                        << "/dev/ttyS2";
    QTest::newRow("device name") << "ttyUSB0"
                                 << "ttyUSB0";
    QTest::newRow("device path") << "/dev/ttyUSB0"
                                 << "/dev/ttyUSB0";
    QTest::newRow("pseudo-terminal") << "/dev/pts/7 "
                                     << "/dev/pts/7";
    QTest::newRow("signed number is a name") << "+1"
                                             << "+1";
    // A conversion that stopped at the NUL would see just "1" and choose /dev/ttyS0. The whole
    // text has to count, which makes it a name.
    const QString nulAfterDigit = QStringLiteral("1") + QChar(0) + QStringLiteral("x");
    QTest::newRow("NUL after a digit is a name") << nulAfterDigit << nulAfterDigit;
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("empty") << "  "
                           << "";
}

void TestInputFields::port()
{
    QFETCH(QString, text);
    QFETCH(QString, device);
    const PortChoice choice = choosePort(text);
    QCOMPARE(choice.device, device);
    // A choice has either a device or an error, never both and never neither.
    QCOMPARE(!choice.error, !device.isEmpty());
}

void TestInputFields::networkPort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("host"); // empty: refused
    QTest::addColumn<int>("tcpPort");
    QTest::addColumn<QString>("shown"); // the name messages use, or words of the refusal

    // The kinds travel as int, which spares PortKind a metatype declaration.
    const int raw = int(PortKind::RawTcp);
    const int telnet = int(PortKind::Rfc2217);
    QTest::newRow("raw, IPv4") << "tcp://192.168.1.20:4001" << raw << "192.168.1.20" << 4001
                               << "tcp://192.168.1.20:4001";
    // The brackets only mark where the address ends: the host is kept without them, and the
    // displayed name puts them back.
    QTest::newRow("telnet, bracketed IPv6")
        << " rfc2217://[::1]:2217 " << telnet << "::1" << 2217 << "rfc2217://[::1]:2217";
    QTest::newRow("name, scheme in capitals")
        << "TCP://ser-2.site.example:65535" << raw << "ser-2.site.example" << 65535
        << "tcp://ser-2.site.example:65535";
    // Without brackets nothing tells the colons of the address from the one before the port, so
    // this gets its own advice instead of the general refusal.
    QTest::newRow("IPv6 without brackets") << "tcp://::1:4001" << raw << "" << 0 << "方括号";
    QTest::newRow("zone in IPv6") << "tcp://[fe80::1%eth0]:4001" << raw << "" << 0 << "写法不对";
    // Cut at the NUL, the address would read as a valid ::1. It must be refused as a whole.
    QTest::newRow("NUL inside IPv6")
        << QStringLiteral("tcp://[::1") + QChar(0) + "0]:4001" << raw << "" << 0 << "写法不对";
    QTest::newRow("IPv4 in brackets") << "tcp://[127.0.0.1]:4001" << raw << "" << 0 << "写法不对";
    QTest::newRow("no port") << "tcp://host.example" << raw << "" << 0 << "缺少端口号";
    QTest::newRow("empty host") << "tcp://:4001" << raw << "" << 0 << "写法不对";
    QTest::newRow("bracket not closed") << "tcp://[::1:4001" << raw << "" << 0 << "写法不对";
    QTest::newRow("nothing after bracket") << "tcp://[::1]4001" << raw << "" << 0 << "写法不对";
    QTest::newRow("port 0") << "tcp://host:0" << raw << "" << 0 << "1 到 65535";
    QTest::newRow("port above 65535") << "tcp://host:65536" << raw << "" << 0 << "1 到 65535";
    QTest::newRow("port with sign") << "tcp://host:+5" << raw << "" << 0 << "1 到 65535";
    // What follows the colon is taken as the port in full, so a path makes the port number wrong,
    // not the address.
    QTest::newRow("path after port") << "tcp://host:4001/x" << raw << "" << 0 << "1 到 65535";
    QTest::newRow("blank in host") << "tcp://ho st:1" << raw << "" << 0 << "写法不对";
    QTest::newRow("label starts with hyphen")
        << "tcp://-x.example:1" << raw << "" << 0 << "写法不对";
    QTest::newRow("non-ASCII name") << "tcp://例子.cn:1" << raw << "" << 0 << "写法不对";
    // With no known scheme the kind stays Serial, yet the text is not passed on as a device name.
    // Other refused rows keep the kind that their scheme gave.
    QTest::newRow("unknown scheme")
        << "udp://host:1" << int(PortKind::Serial) << "" << 0 << "只认 tcp:// 和 rfc2217://";
}

void TestInputFields::networkPort()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, host);
    QFETCH(int, tcpPort);
    QFETCH(QString, shown);

    const PortChoice choice = choosePort(text);
    QCOMPARE(int(choice.kind), kind);
    QCOMPARE(choice.host, host);
    QCOMPARE(int(choice.tcpPort), tcpPort);
    // Holds for accepted and refused texts alike: a network address must never leave a device name
    // behind.
    QVERIFY(choice.device.isEmpty());
    if (host.isEmpty()) {
        QVERIFY(choice.error);
        const StatusMessage error = messages::describe(*choice.error, messages::Wording::Window);
        QVERIFY2(error.line().contains(shown), qPrintable(error.line()));
        // The full text must quote what was typed, without the outer blanks, so that the user can
        // find the mistake.
        QVERIFY2(error.fullText().contains(text.trimmed()), qPrintable(error.fullText()));
    } else {
        QVERIFY(!choice.error);
        QCOMPARE(choice.displayName(), shown);
    }
}

QTEST_GUILESS_MAIN(TestInputFields)
#include "tst_inputfields.moc"
