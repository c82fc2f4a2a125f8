/*
 * Drives the configurator's main window against a simulated terminal on a serial device and checks
 * the bytes sent, the status line, the time taken and whether the window can be used again. A test
 * configures a Behaviour, starts the shared fixture with it, fills the form's boxes and clicks a
 * button. The click returns only when the operation is over, so results are read directly after
 * it. Whatever must happen while the window still waits for its reply is scheduled with DuringWait
 * before the click. Data functions supply the rows for the test of the same name.
 */
#include "linekinds.h"
#include "terminalfixture.h"

#include "statusmessages.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>

#include <memory>
#include <vector>

using termsim::Behaviour;

class TestSettingsCommand : public QObject
{
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
    void reply_data();
    void reply();
    void everyLineKind_data();
    void everyLineKind();
    void lateReplyNeverAcknowledgesRetry_data();
    void lateReplyNeverAcknowledgesRetry();
    void secondOperation_data();
    void secondOperation();
    void portBoxReadAtEveryClick();
    void missingDevice_data();
    void missingDevice();
    void portHeldByAnotherProgram();
    void badBoxText_data();
    void badBoxText();
    void hangUpDuringWait();
    void windowClosedDuringWait();
    void otherClicksIgnoredDuringWait();

private:
    // Shared by all the tests. There is no init() or cleanup() slot here, so each test function
    // calls f.start() itself before it touches the form or the terminal.
    TerminalFixture f;
};

void TestSettingsCommand::frame_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("doorAccess");
    QTest::addColumn<bool>("bootPicture");
    QTest::addColumn<QString>("punchDelay");
    QTest::addColumn<QString>("unlockDelay");
    QTest::addColumn<bool>("traditional");
    QTest::addColumn<QByteArray>("wire"); // address byte, then the frame

    // After the address, the third frame byte carries the modes: 1 for door access, 2 for the boot
    // picture, so both give 03. The fourth is the delay of the chosen mode, and the last is 01 for
    // traditional characters. In the next row an unlock delay of 30 becomes 1E.
    QTest::newRow("defaults") << "18" << false << false << "0"
                              << "0" << false << hex("12 0520000000");
    QTest::newRow("door access, picture, traditional") << "18" << true << true << "0"
                                                       << "30" << true << hex("12 052003 1E 01");
    QTest::newRow("bell with picture sends the punch delay")
        << "18" << false << true << "7"
        << "9" << false << hex("12 052002 07 00");
    // Only the box belonging to the chosen mode is parsed. "abc" in the unlock box must neither
    // stop the operation nor reach the wire, and the delay byte is the punch delay 5.
    QTest::newRow("bell ignores the unlock box") << "18" << false << false << "5"
                                                 << "abc" << false << hex("12 052000 05 00");
    QTest::newRow("door access ignores the punch box") << "18" << true << false << "x"
                                                       << "200" << false << hex("12 052001 C8 00");
    // Blanks around the number are accepted, so " 7 " addresses machine 07. The delay 255 is the
    // largest a single byte holds, FF.
    QTest::newRow("machine number with blanks") << " 7 " << false << false << "255"
                                                << "0" << true << hex("07 052000 FF 01");
}

void TestSettingsCommand::frame()
{
    QFETCH(QString, address);
    QFETCH(bool, doorAccess);
    QFETCH(bool, bootPicture);
    QFETCH(QString, punchDelay);
    QFETCH(QString, unlockDelay);
    QFETCH(bool, traditional);
    QFETCH(QByteArray, wire);

    Behaviour behaviour;
    // The simulated terminal takes its number from the expected first byte, so it matches the
    // address the row types: 0x12 for "18", 0x07 for " 7 ".
    behaviour.machineNumber = quint8(wire[0]);
    QVERIFY(f.start(behaviour));
    f.ui().ADDRESS->setText(address);
    (doorAccess ? f.ui().mkmode : f.ui().mlmode)->setChecked(true);
    f.ui().oem_log->setChecked(bootPicture);
    f.ui().dkys->setText(punchDelay);
    f.ui().D_Timer->setText(unlockDelay);
    (traditional ? f.ui().fontf : f.ui().fontj)->setChecked(true);

    click(f.ui().Command1);

    // The comparison covers all the bytes received, so a repeated frame or a stray byte fails it
    // as well as a wrong one.
    QCOMPARE(f.terminal->receivedBytes(), wire);
    QCOMPARE(f.status(), QStringLiteral("设置成功！"));
    QVERIFY(f.ui().Command1->isEnabled());
    // The port is opened for one operation and released afterwards; a port left open would keep
    // other programs out.
    QVERIFY(portIsFree(f.terminal->devicePath()));
}

void TestSettingsCommand::reply_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("detail"); // what the whole message (the tooltip) says happened
    QTest::addColumn<bool>("waitsTheWholeSecond");

    const QString noReply = QStringLiteral("1 秒内没有应答");
    Behaviour acknowledges;
    QTest::newRow("acknowledged") << acknowledges << "设置成功！"
                                  << "设置成功！" << false;
    // 0x13 is 19, not the machine number 18. A wrong answer ends the operation at once instead of
    // using up the second, hence the false in the last column.
    Behaviour wrongByte;
    wrongByte.reply = Behaviour::Reply::WrongByte;
    wrongByte.wrongByte = 0x13;
    QTest::newRow("wrong byte") << wrongByte << "通讯失败！"
                                << "与机号不符" << false;
    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    QTest::newRow("silent") << silent << "通讯失败！" << noReply << true;
    // The first byte decides the outcome: three surplus bytes after a correct acknowledgement do
    // not turn success into failure.
    Behaviour longer;
    longer.extraReplyBytes = 3;
    QTest::newRow("reply longer than its length") << longer << "设置成功！"
                                                  << "设置成功！" << false;
    Behaviour slow;
    slow.replyDelayMs = 300;
    QTest::newRow("reply within the second") << slow << "设置成功！"
                                             << "设置成功！" << false;
    // 1300 ms is 300 ms past the one-second limit, so the window must report the same as for a
    // silent terminal, although an answer does come later.
    Behaviour late;
    late.replyDelayMs = 1300;
    QTest::newRow("reply after the second") << late << "通讯失败！" << noReply << true;
    Behaviour paced;
    paced.pace9600 = true;
    QTest::newRow("9600-baud line") << paced << "设置成功！"
                                    << "设置成功！" << false;
}

void TestSettingsCommand::reply()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QString, status);
    QFETCH(QString, detail);
    QFETCH(bool, waitsTheWholeSecond);

    QVERIFY(f.start(behaviour));
    // A recognisable old text is put in the status line first, so that clearing or replacing it
    // too early shows up in the sample taken during the wait.
    f.ui().HELP1->setText(QStringLiteral("上一次的结果"));
    QString statusDuringWait;
    DuringWait during;
    // The sample is taken 50 ms into the operation. Prompt rows may be finished by then, so the
    // value is compared only in the rows that wait the whole second.
    during.after(50, [&] { statusDuringWait = f.status(); });
    QElapsedTimer clock;
    clock.start();
    click(f.ui().Command1);
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(f.status(), status);
    QVERIFY2(f.wholeStatus().contains(detail), qPrintable(f.wholeStatus()));
    if (waitsTheWholeSecond) {
        // Giving up early would lose replies that are slow but still in time, such as the one at
        // 300 ms. Only the lower limit is checked, because a busy machine can stretch the wait.
        QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
        // The previous outcome stays visible until the operation ends.
        QCOMPARE(statusDuringWait, QStringLiteral("上一次的结果"));
    }
    QVERIFY(f.ui().Command1->isEnabled());
    QVERIFY(portIsFree(f.terminal->devicePath()));
}

void TestSettingsCommand::everyLineKind_data()
{
    QTest::addColumn<Behaviour>("behaviour");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("detail"); // in the whole message

    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    // Each kind of line gives three rows: settings and logo download with an answering terminal,
    // then settings with a silent one.
    for (const LineKind &kind : lineKinds()) {
        QTest::addRow("%s, settings", kind.name) << onLine(kind) << "Command1"
                                                 << "设置成功！"
                                                 << "设置成功！";
        QTest::addRow("%s, logo", kind.name) << onLine(kind) << "DOWNLOG"
                                             << "下载完成！"
                                             << "下载完成！";
        // On a line that echoes, the window gets its own frame back even with no terminal
        // answering. That must count as a failure, and the detail must tell it apart from a line
        // where nothing came back.
        QTest::addRow("%s, settings, no terminal", kind.name)
            << onLine(kind, silent) << "Command1"
            << "通讯失败！"
            << (echoes(kind) ? QStringLiteral("只传回了这帧命令的回声")
                             : QStringLiteral("1 秒内没有应答"));
    }
}

// The window's operations on every kind of line a site has: the status line keeps its texts,
// and the whole message says what came back.
void TestSettingsCommand::everyLineKind()
{
    QFETCH(Behaviour, behaviour);
    QFETCH(QString, button);
    QFETCH(QString, status);
    QFETCH(QString, detail);
#ifdef RUN_UNDER_USER_MODE_EMULATION
    // Under qemu's user mode the first frames of a run take tens of milliseconds while the code is
    // first translated, so a line that answers at once looks paced to the link at its first reply.
    if (behaviour.atOnce && button == QLatin1String("DOWNLOG"))
        QSKIP("a line that answers at once cannot be told from a paced one under emulation");
#endif

    QTemporaryDir folder;
    const QString logo = folder.filePath(QStringLiteral("logo.txt"));
    QFile file(logo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(logoTextOf(lineKindsLogoImage()));
    // Closing writes out the buffered text; the window reads the file through its own handle when
    // OpenFile is clicked.
    file.close();
    QVERIFY(f.start(behaviour));
    // The chooser stands in for the file dialog, which would otherwise block the test. It has to
    // be set before OpenFile is clicked, and the logo has to be chosen before DOWNLOG can send it.
    f.window->setLogoFileChooser([logo](QWidget *, const QString &) { return logo; });
    click(f.ui().OpenFile);

    click(f.window->findChild<QPushButton *>(button));

    QCOMPARE(f.status(), status);
    QVERIFY2(f.wholeStatus().contains(detail), qPrintable(f.wholeStatus()));
    // The terminal must have put together the very image the text file was made from. The settings
    // rows send no picture, so they skip this.
    if (button == QLatin1String("DOWNLOG"))
        QCOMPARE(f.terminal->logoImage().toHex(), lineKindsLogoImage().toHex());
}

void TestSettingsCommand::lateReplyNeverAcknowledgesRetry_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("gapMs");

    for (const QString &button : {QStringLiteral("Command1"), QStringLiteral("Command5")}) {
        // The first attempt gives up after about 1000 ms and its reply is due at 1300 ms, so some
        // 300 ms remain. Gaps of 0 and 200 ms start the retry before the stale byte arrives; 600
        // ms starts it afterwards.
        for (const int gapMs : {0, 200, 600})
            QTest::addRow("%s, retry after %d ms", qPrintable(button), gapMs) << button << gapMs;
    }
}

void TestSettingsCommand::lateReplyNeverAcknowledgesRetry()
{
    QFETCH(QString, button);
    QFETCH(int, gapMs);

    Behaviour late;
    late.replyDelayMs = 1300;
    QVERIFY(f.start(late));
    auto *clicked = f.window->findChild<QPushButton *>(button);
    QVERIFY(clicked);
    click(clicked);
    QCOMPARE(f.status(), QStringLiteral("通讯失败！"));

    // The late acknowledgement of the first frame is still on its way; the retry's frame is
    // never answered.
    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    // Applies to the retry's frame; the reply to the first frame is already under way. Any
    // acknowledgement the retry sees is therefore the stale one.
    f.terminal->setBehaviour(silent);
    QTest::qWait(gapMs);
    click(clicked);
    QCOMPARE(f.status(), QStringLiteral("通讯失败！"));
    // The terminal may record the second frame a little after the window has given up, hence the
    // retrying comparison. Two exchanges, the last without a reply, prove that the retry was
    // really sent and that its failure is not due to a missing frame.
    QTRY_COMPARE(f.terminal->exchanges().size(), 2);
    QCOMPARE(f.terminal->exchanges().constLast().reply, QByteArray());
}

void TestSettingsCommand::secondOperation_data()
{
    QTest::addColumn<Behaviour>("first");
    QTest::addColumn<Behaviour>("second");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("withinMs"); // how long the second operation may take (0: any)

    Behaviour prompt;
    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    Behaviour trailing; // the acknowledgement, then more copies of it a byte time apart
    trailing.pace9600 = true;
    trailing.extraReplyBytes = 8;

    // Clearing out stale bytes before sending must not cost a noticeable pause when the previous
    // operation ended well: the whole second operation has to fit into 300 ms.
    QTest::newRow("after a success: no added wait") << prompt << prompt << "设置成功！" << 300;
    QTest::newRow("after a timeout, a prompt terminal") << silent << prompt << "设置成功！" << 0;
    // The first operation succeeds on the first byte while up to eight copies are still arriving,
    // about a millisecond apart at 9600 baud. A retry that took one of them for its own answer
    // would wrongly report success.
    QTest::newRow("trailing bytes never acknowledge a silent retry")
        << trailing << silent << "通讯失败！" << 0;
}

void TestSettingsCommand::secondOperation()
{
    QFETCH(Behaviour, first);
    QFETCH(Behaviour, second);
    QFETCH(QString, status);
    QFETCH(int, withinMs);

    QVERIFY(f.start(first));
    click(f.ui().Command1);
    // Switched between the clicks with no pause, so that leftovers of the first exchange can run
    // into the second.
    f.terminal->setBehaviour(second);
    QElapsedTimer clock;
    clock.start();
    click(f.ui().Command1);
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(f.status(), status);
    if (withinMs > 0)
        QVERIFY2(elapsed < withinMs, qPrintable(QString::number(elapsed)));
}

void TestSettingsCommand::portBoxReadAtEveryClick()
{
    QVERIFY(f.start());
    termsim::TerminalSimulator second;
    QVERIFY(second.start());

    click(f.ui().Command1);
    f.ui().COM1->setText(second.devicePath());
    click(f.ui().Command1);

    // One exchange on each terminal shows that the box was read again. A remembered port would
    // give two here and none on the second.
    QCOMPARE(f.terminal->exchanges().size(), 1);
    QCOMPARE(second.exchanges().size(), 1);
    QCOMPARE(f.status(), QStringLiteral("设置成功！"));
}

void TestSettingsCommand::missingDevice_data()
{
    QTest::addColumn<bool>("lockedByAnother");

    QTest::newRow("nobody else") << false;
    // Another program trying the same missing name holds the port's lock file for a moment: the
    // port is still missing, not busy.
    QTest::newRow("its lock file held by another program") << true;
}

void TestSettingsCommand::missingDevice()
{
    QFETCH(bool, lockedByAnother);
    QVERIFY(f.start());
    const QString device = QStringLiteral("/dev/ttyNoSuchPortLocked");
    // The serial port takes its lock in the first of these folders it can write to.
    std::vector<std::unique_ptr<QLockFile>> locks;
    QStringList lockedFolders;
    // Which folder the serial port picks depends on the machine, so the lock is taken in every
    // writable one of the list. The locks are held by the vector until the test returns.
    for (const char *folder : {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                               "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"}) {
        const QFileInfo info(QString::fromLatin1(folder));
        // Some of these names can be links to the same folder, as /var/lock often is to /run/lock.
        // Comparing canonical paths avoids a second lock on the same file, which would fail in
        // tryLock(0).
        if (!lockedByAnother || !info.isWritable() ||
            lockedFolders.contains(info.canonicalFilePath()))
            continue;
        lockedFolders << info.canonicalFilePath();
        locks.push_back(std::make_unique<QLockFile>(info.canonicalFilePath() +
                                                    QStringLiteral("/LCK..ttyNoSuchPortLocked")));
        QVERIFY(locks.back()->tryLock(0));
    }
    // Without at least one lock the row would pass without having tested a busy lock file.
    QVERIFY(!lockedByAnother || !locks.empty());
    f.ui().COM1->setText(lockedByAnother ? device : QStringLiteral("/dev/ttyNoSuchPort"));
    click(f.ui().Command1);

    // The shorter name is the beginning of the locked one, so this check fits both rows.
    QVERIFY2(f.wholeStatus().contains(QStringLiteral("/dev/ttyNoSuchPort")),
             qPrintable(f.wholeStatus()));
    QVERIFY2(f.wholeStatus().contains(QStringLiteral("没有这个设备")), qPrintable(f.wholeStatus()));
    QVERIFY(f.ui().Command1->isEnabled());
    QVERIFY(f.terminal->receivedBytes().isEmpty());
}

void TestSettingsCommand::portHeldByAnotherProgram()
{
    QVERIFY(f.start());
    QSerialPort holder(f.terminal->devicePath());
    // The holder stays open to the end of the test, so the window's attempt meets a port that
    // exists but is in use. The message must say so, unlike the one for a missing device.
    QVERIFY(holder.open(QIODevice::ReadWrite));
    click(f.ui().Command1);

    QVERIFY2(f.status().contains(QStringLiteral("占用")), qPrintable(f.status()));
    QVERIFY(f.ui().Command1->isEnabled());
    // Gives stray bytes time to reach the terminal; an immediate check could pass before they
    // arrive.
    QTest::qWait(50);
    QVERIFY(f.terminal->receivedBytes().isEmpty());
}

void TestSettingsCommand::badBoxText_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("doorAccess");
    QTest::addColumn<QString>("punchDelay");
    QTest::addColumn<QString>("unlockDelay");
    QTest::addColumn<QString>("boxName");

    QTest::newRow("address above 255") << "256" << false << "0"
                                       << "0"
                                       << "机号";
    QTest::newRow("address empty") << "" << false << "0"
                                   << "0"
                                   << "机号";
    QTest::newRow("address letters") << "abc" << false << "0"
                                     << "0"
                                     << "机号";
    QTest::newRow("address negative") << "-1" << false << "0"
                                      << "0"
                                      << "机号";
    QTest::newRow("address fraction") << "1.5" << false << "0"
                                      << "0"
                                      << "机号";
    // A delay is checked only in the mode that uses it, so this row leaves door access off, while
    // the unlock delay row below turns it on.
    QTest::newRow("punch delay above 255") << "18" << false << "300"
                                           << "0"
                                           << "打卡延时";
    QTest::newRow("unlock delay letters") << "18" << true << "0"
                                          << "x"
                                          << "开锁延时";
}

void TestSettingsCommand::badBoxText()
{
    QFETCH(QString, address);
    QFETCH(bool, doorAccess);
    QFETCH(QString, punchDelay);
    QFETCH(QString, unlockDelay);
    QFETCH(QString, boxName);

    QVERIFY(f.start());
    f.ui().ADDRESS->setText(address);
    // Passing false does not select the other radio button, so those rows rely on the window
    // starting in the other mode.
    f.ui().mkmode->setChecked(doorAccess);
    f.ui().dkys->setText(punchDelay);
    f.ui().D_Timer->setText(unlockDelay);
    click(f.ui().Command1);

    // The message has to name the box at fault, so the expected text is built from the row's box
    // name.
    QCOMPARE(f.status(), vardeck::messages::notAByte(boxName).brief);
    QVERIFY(f.ui().Command1->isEnabled());
    QTest::qWait(50);
    QVERIFY(f.terminal->receivedBytes().isEmpty());
}

void TestSettingsCommand::hangUpDuringWait()
{
    Behaviour hangsUp;
    hangsUp.reply = Behaviour::Reply::Silent;
    // The line is dropped after the first frame, while the window is waiting for an answer that
    // will not come.
    hangsUp.hangUpAfterFrame = 1;
    QVERIFY(f.start(hangsUp));
    QElapsedTimer clock;
    clock.start();
    click(f.ui().Command1);

    QCOMPARE(f.status(), QStringLiteral("通讯失败！"));
    // Ended by the lost line, not by the reply limit.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(f.ui().Command1->isEnabled());

    // The same window must work again with another port, so nothing of the lost connection may be
    // left behind.
    termsim::TerminalSimulator replacement;
    QVERIFY(replacement.start());
    f.ui().COM1->setText(replacement.devicePath());
    click(f.ui().Command1);
    QCOMPARE(f.status(), QStringLiteral("设置成功！"));
}

void TestSettingsCommand::windowClosedDuringWait()
{
    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    QVERIFY(f.start(silent));
    DuringWait during;
    // The window is closed from inside its own wait. The click must still return, well before the
    // one-second limit, and release the port.
    during.after(100, [&] { f.window->close(); });
    QElapsedTimer clock;
    clock.start();
    click(f.ui().Command1);

    QVERIFY(!f.window->isVisible());
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(portIsFree(f.terminal->devicePath()));
}

void TestSettingsCommand::otherClicksIgnoredDuringWait()
{
    Behaviour slow;
    slow.replyDelayMs = 300;
    QVERIFY(f.start(slow));
    // Starts as true, so the check below also fails if the callback did not run at all.
    bool settingsButtonEnabled = true;
    DuringWait during;
    // At 100 ms the reply is still 200 ms away, so these clicks fall inside the wait. They must be
    // dropped, not queued for later.
    during.after(100, [&] {
        settingsButtonEnabled = f.ui().Command1->isEnabled();
        click(f.ui().Command4);
        click(f.ui().Cmd2);
        click(f.ui().Command5);
        click(f.ui().Command1);
    });
    click(f.ui().Command1);

    QVERIFY(!settingsButtonEnabled);
    QVERIFY(f.terminal->waitForExchanges(1, 100));
    // An operation that had been queued would start after the first one ends; this pause lets its
    // frame show up before the exchanges are counted.
    QTest::qWait(100);
    QCOMPARE(f.terminal->exchanges().size(), 1);
    QCOMPARE(f.status(), QStringLiteral("设置成功！"));
    QVERIFY(f.ui().Cmd2->isEnabled());
    QVERIFY(f.ui().Command1->isEnabled());
}

// The tests use real widgets, so they need the full application object this macro creates.
QTEST_MAIN(TestSettingsCommand)
#include "tst_settingscommand.moc"
