/*
 * Checks the exact bytes the window sends to change a terminal's machine number and to read or
 * write its serial number, and what it makes of the replies. Each test starts a fresh terminal and
 * window, fills the boxes, clicks a button and compares the bytes received with the status line
 * and the serial number box. Tests that click twice clear the terminal's history in between, so
 * that the second comparison sees only the second frame.
 */
#include "terminalfixture.h"

using termsim::Behaviour;

// The machine number change and the serial number read and write, through the window.
class TestSerialNumber : public QObject
{
    Q_OBJECT

private slots:
    void renumberFrame_data();
    void renumberFrame();
    void renumberRefusedWhenAnsweredWithNewNumber();
    void renumberedTerminalTakesNextSettings();
    void read_data();
    void read();
    void write_data();
    void write();
    void readThenWriteSendsSameBytes();
    void badAddressSendsNothing_data();
    void badAddressSendsNothing();

private:
    TerminalFixture f;
};

void TestSerialNumber::renumberFrame_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("wire");

    // The first byte is 63 hex, or 99, whatever the box holds. The new number is the fourth byte,
    // so 18 travels as 12 hex. Spaces in the hex text are skipped by fromHex.
    QTest::newRow("18") << "18" << hex("63 0507120000");
    QTest::newRow("99 as the new number") << "99" << hex("63 0507630000");
    // Blanks around the number are ignored, and 0 is a valid number.
    QTest::newRow("0") << " 0 " << hex("63 0507000000");
}

void TestSerialNumber::renumberFrame()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, wire);

    QVERIFY(f.start());
    f.ui().ADDRESS->setText(address);
    // Starts as true so that the test also fails if the timer never fires during the wait.
    bool buttonEnabledDuringRun = true;
    DuringWait during;
    during.after(0, [&] { buttonEnabledDuringRun = f.ui().Cmd2->isEnabled(); });
    click(f.ui().Cmd2);

    QCOMPARE(f.terminal->receivedBytes(), wire);
    QCOMPARE(f.status(), QStringLiteral("设置成功！"));
    QCOMPARE(int(f.terminal->machineNumber()), int(quint8(wire[3])));
    QVERIFY(!buttonEnabledDuringRun);
    QVERIFY(f.ui().Cmd2->isEnabled());
}

void TestSerialNumber::renumberRefusedWhenAnsweredWithNewNumber()
{
    Behaviour answersWithNumber;
    answersWithNumber.reply = Behaviour::Reply::WrongByte;
    // 18 is the number the window starts with and so the new number being sent. A terminal that
    // echoes it has not acknowledged the change.
    answersWithNumber.wrongByte = 18;
    QVERIFY(f.start(answersWithNumber));
    click(f.ui().Cmd2);
    QCOMPARE(f.status(), QStringLiteral("通讯失败！"));
    QVERIFY(f.ui().Cmd2->isEnabled());
}

void TestSerialNumber::renumberedTerminalTakesNextSettings()
{
    QVERIFY(f.start());
    f.ui().ADDRESS->setText(QStringLiteral("23"));
    click(f.ui().Cmd2);
    QCOMPARE(f.status(), QStringLiteral("设置成功！"));

    f.terminal->clearHistory();
    click(f.ui().Command1);
    // The settings frame begins with 17 hex, which is 23. The terminal answers it only because it
    // has taken the new number.
    QCOMPARE(f.terminal->receivedBytes(), hex("17 0520000000"));
    QCOMPARE(f.status(), QStringLiteral("设置成功！"));
}

void TestSerialNumber::read_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("serialText");

    Behaviour digits;
    digits.serialNumber = hex("123456");
    QTest::newRow("digits") << digits << "通讯成功！"
                            << "123456";
    Behaviour letters;
    letters.serialNumber = hex("ABCDEF");
    QTest::newRow("upper-case letters") << letters << "通讯成功！"
                                        << "ABCDEF";
    Behaviour small;
    small.serialNumber = hex("010203");
    // The text must be 010203 and not 123, or the digits would no longer pair up into the same
    // bytes.
    QTest::newRow("bytes below 0x10 keep their zero") << small << "通讯成功！"
                                                      << "010203";
    Behaviour longer = digits;
    // Two bytes beyond the usual four are ignored, and the reply still counts as good.
    longer.extraReplyBytes = 2;
    QTest::newRow("more than four bytes") << longer << "通讯成功！"
                                          << "123456";
    Behaviour wrongFirst = digits;
    wrongFirst.reply = Behaviour::Reply::WrongByte;
    // A reply of full length is refused on its first byte alone, and the box keeps the 000000 it
    // starts with.
    wrongFirst.wrongByte = 0x13;
    QTest::newRow("wrong first byte with four bytes") << wrongFirst << "通讯失败！"
                                                      << "000000";
    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    QTest::newRow("silent") << silent << "通讯失败！"
                            << "000000";
}

void TestSerialNumber::read()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QString, status);
    QFETCH(QString, serialText);

    QVERIFY(f.start(behaviour));
    click(f.ui().Command4);

    QCOMPARE(f.terminal->receivedBytes(), hex("12 021F"));
    QCOMPARE(f.status(), status);
    QCOMPARE(f.ui().xlh->text(), serialText);
    QVERIFY(portIsFree(f.terminal->devicePath()));
}

void TestSerialNumber::write_data()
{
    QTest::addColumn<QString>("serialText");
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("initial") << "000000" << hex("12 050F000000");
    QTest::newRow("mixed case") << "a1B2c3" << hex("12 050FA1B2C3");
    QTest::newRow("two characters") << "12" << hex("12 050F120000");
    // The text is cut into pairs from the left. The lone 5 becomes 05, not 50, and missing pairs
    // become 00.
    QTest::newRow("five characters") << "12345" << hex("12 050F123405");
    // A pair counts up to its first character that is not a hex digit: 1G gives 01, and G1 in the
    // next row gives 00.
    QTest::newRow("letters after digits") << "1G2H3I" << hex("12 050F010203");
    QTest::newRow("pair starting with a letter") << "G1" << hex("12 050F000000");
}

void TestSerialNumber::write()
{
    QFETCH(QString, serialText);
    QFETCH(QByteArray, wire);

    QVERIFY(f.start());
    f.ui().xlh->setText(serialText);
    click(f.ui().Command5);

    QCOMPARE(f.terminal->receivedBytes(), wire);
    QCOMPARE(f.terminal->serialNumber(), wire.right(3));
    QCOMPARE(f.status(), QStringLiteral("设置成功！"));
    // The box keeps the text as typed, so 12345 stays there although 12 34 05 was sent.
    QCOMPARE(f.ui().xlh->text(), serialText);
}

void TestSerialNumber::readThenWriteSendsSameBytes()
{
    Behaviour terminal;
    // Every byte has a leading zero. Were the zeros lost on reading, the box would hold ABC and
    // the write would send AB 0C 00.
    terminal.serialNumber = hex("0A0B0C");
    QVERIFY(f.start(terminal));
    click(f.ui().Command4);
    QCOMPARE(f.ui().xlh->text(), QStringLiteral("0A0B0C"));

    f.terminal->clearHistory();
    click(f.ui().Command5);
    QCOMPARE(f.terminal->receivedBytes(), hex("12 050F0A0B0C"));
}

void TestSerialNumber::badAddressSendsNothing_data()
{
    // Rows carry an index because the buttons do not exist until start() has built the window. The
    // order must match the array in the test.
    QTest::addColumn<int>("button"); // 0 change number, 1 read, 2 write
    QTest::newRow("change number") << 0;
    QTest::newRow("read") << 1;
    QTest::newRow("write") << 2;
}

void TestSerialNumber::badAddressSendsNothing()
{
    QFETCH(int, button);
    QVERIFY(f.start());
    // A proper number, but too large for the single byte that carries it.
    f.ui().ADDRESS->setText(QStringLiteral("300"));
    QPushButton *const buttons[] = {f.ui().Cmd2, f.ui().Command4, f.ui().Command5};
    click(buttons[button]);

    QVERIFY2(f.status().contains(QStringLiteral("机号")), qPrintable(f.status()));
    QVERIFY(buttons[button]->isEnabled());
    QTest::qWait(50);
    QVERIFY(f.terminal->receivedBytes().isEmpty());
    QCOMPARE(f.ui().xlh->text(), QStringLiteral("000000"));
}

QTEST_MAIN(TestSerialNumber)
#include "tst_serialnumber.moc"
