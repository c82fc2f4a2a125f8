#include "terminalfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using termsim::Behaviour;

namespace {

// 32 distinct lines of 16 bytes: line n holds n, n+1, ... so every piece is told apart.
QByteArray logoImage()
{
    QByteArray image;
    for (int i = 0; i < 512; ++i)
        image.append(char((i * 7 + i / 16) & 0xFF));
    return image;
}

QByteArray logoText(const QByteArray &image, int lines, const QByteArray &lineEnd, bool lowerCase)
{
    QByteArray text;
    for (int n = 0; n < lines; ++n) {
        QByteArray line = image.mid((n % 32) * 16, 16).toHex();
        text += (lowerCase ? line : line.toUpper()) + lineEnd;
    }
    return text;
}

} // namespace

class TestLogoDownload : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row. A failed check here keeps the row from running without a folder
    // for its files.
    void init();
    void fullDownload_data();
    void fullDownload();
    void silentTerminal();
    void wrongReplyAtFifthFrame();
    void leftoverBytesNeverAcknowledge_data();
    void leftoverBytesNeverAcknowledge();
    void addressReadBeforeEveryFrame();
    void shortFile();
    void refusedLogoFile_data();
    void refusedLogoFile();
    void badAddress();
    void defaultPathAndCheckBox();
    void fileDialog();

private:
    QString writeLogo(const QByteArray &text);
    void chooseLogo(const QString &path);
    QList<int> runDownload();

    // Shared by all rows. Each start() replaces the terminal and the window, so no setting made in
    // a window carries over to the next row.
    TerminalFixture f;
    QTemporaryDir folder;
};

void TestLogoDownload::init()
{
    QVERIFY(folder.isValid());
}

// Every call overwrites the same logo.txt. Failure ends the program through qFatal because QVERIFY
// returns without a value and cannot be used in a function that returns a path.
QString TestLogoDownload::writeLogo(const QByteArray &text)
{
    const QString path = folder.filePath(QStringLiteral("logo.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the logo fixture");
    return path;
}

void TestLogoDownload::chooseLogo(const QString &path)
{
    // The path is captured by value because the chooser stays installed in the window after this
    // function has returned.
    f.window->setLogoFileChooser([path](QWidget *, const QString &) { return path; });
    click(f.ui().OpenFile);
}

// Clicks the download button; returns the progress values shown while it ran.
QList<int> TestLogoDownload::runDownload()
{
    QList<int> shown;
    // Values set while the bar is hidden are left out, so resetting it before or after the
    // transfer does not count as progress.
    QObject::connect(f.ui().PBar1, &QProgressBar::valueChanged, f.window.get(), [&](int value) {
        if (f.ui().PBar1->isVisible())
            shown << value;
    });
    click(f.ui().DOWNLOG);
    // The slot refers to a local list, so it must be gone before a later download moves the bar
    // again.
    QObject::disconnect(f.ui().PBar1, nullptr, f.window.get(), nullptr);
    return shown;
}

void TestLogoDownload::fullDownload_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("lowerCase");

    QTest::newRow("CR LF") << QByteArray("\r\n") << 32 << false;
    QTest::newRow("LF") << QByteArray("\n") << 32 << false;
    QTest::newRow("CR") << QByteArray("\r") << 32 << false;
    QTest::newRow("lower-case digits") << QByteArray("\r\n") << 32 << true;
    QTest::newRow("40 lines, only 32 read") << QByteArray("\r\n") << 40 << false;
}

void TestLogoDownload::fullDownload()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(int, lines);
    QFETCH(bool, lowerCase);

    QVERIFY(f.start());
    chooseLogo(writeLogo(logoText(logoImage(), lines, lineEnd, lowerCase)));
    const QList<int> shown = runDownload();

    QCOMPARE(f.status(), QStringLiteral("下载完成！"));
    // The simulated terminal records an exchange only after it has replied.
    QTRY_COMPARE(f.terminal->exchanges().size(), 32);
    const QList<termsim::Exchange> frames = f.terminal->exchanges();
    for (int n = 0; n < 32; ++n) {
        QCOMPARE(frames[n].address, quint8(18));
        // After 1C 55 come the high and low byte of the piece's offset, n * 16. Frame 17 carries
        // 01 10, which is 272.
        QCOMPARE(frames[n].frame.left(4), hex("1C55") + char(n / 16) + char((n % 16) * 16));
    }
    QCOMPARE(f.terminal->logoImage(), logoImage());
    // The bar shows the zero-based frame number, from 0 to 31 with each value once. It never shows
    // 32 while visible.
    QList<int> expectedProgress;
    for (int n = 0; n < 32; ++n)
        expectedProgress << n;
    QCOMPARE(shown, expectedProgress);
    QVERIFY(!f.ui().PBar1->isVisible());
    QVERIFY(f.ui().DOWNLOG->isEnabled());
    QVERIFY(portIsFree(f.terminal->devicePath()));
}

void TestLogoDownload::silentTerminal()
{
    Behaviour silent;
    silent.reply = Behaviour::Reply::Silent;
    QVERIFY(f.start(silent));
    chooseLogo(writeLogo(logoText(logoImage(), 32, "\r\n", false)));
    QElapsedTimer clock;
    clock.start();
    runDownload();

    QCOMPARE(f.status(), QStringLiteral("通讯失败！"));
    QVERIFY2(f.wholeStatus().contains(QStringLiteral("第 1 帧在 1 秒内没有应答")),
             qPrintable(f.wholeStatus()));
    QVERIFY(clock.elapsed() >= 1000);
    // A frame without a reply is neither repeated nor followed by another one.
    QCOMPARE(f.terminal->exchanges().size(), 1);
    QVERIFY(!f.ui().PBar1->isVisible());
    QVERIFY(f.ui().DOWNLOG->isEnabled());
}

void TestLogoDownload::wrongReplyAtFifthFrame()
{
    Behaviour faulty;
    // Frames are counted from 1 here, while the progress value counts from 0. The bar therefore
    // stands at 4 when frame 5 fails.
    faulty.faultAtFrame = 5;
    faulty.faultReply = Behaviour::Reply::WrongByte;
    faulty.wrongByte = 0x55;
    QVERIFY(f.start(faulty));
    chooseLogo(writeLogo(logoText(logoImage(), 32, "\r\n", false)));
    const QList<int> shown = runDownload();

    QCOMPARE(f.status(), QStringLiteral("通讯中断！"));
    // The whole message names the frame at which the download stopped.
    QVERIFY2(f.wholeStatus().contains(QStringLiteral("第 5 帧")), qPrintable(f.wholeStatus()));
    // Leaves time for a sixth frame to arrive, which would make the count below fail.
    QTest::qWait(50);
    QCOMPARE(f.terminal->exchanges().size(), 5);
    QCOMPARE(shown.last(), 4);
    QVERIFY(!f.ui().PBar1->isVisible());
    QVERIFY(portIsFree(f.terminal->devicePath()));
}

void TestLogoDownload::leftoverBytesNeverAcknowledge_data()
{
    QTest::addColumn<bool>("paced");      // the spare byte comes a byte time after the reply
    QTest::addColumn<int>("silentFrame"); // 0: none
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("frames");

    QTest::newRow("doubled replies") << false << 0 << "下载完成！" << 32;
    // If the spare byte of frame 19 passed for the reply to frame 20, the download would go on and
    // the terminal would record more than 20 frames.
    QTest::newRow("doubled replies, frame 20 silent") << false << 20 << "通讯失败！" << 20;
    QTest::newRow("doubled replies paced") << true << 0 << "下载完成！" << 32;
    QTest::newRow("doubled replies paced, frame 5 silent") << true << 5 << "通讯失败！" << 5;
}

void TestLogoDownload::leftoverBytesNeverAcknowledge()
{
    QFETCH(bool, paced);
    QFETCH(int, silentFrame);
    QFETCH(QString, status);
    QFETCH(int, frames);

    // Every frame is answered twice: the spare byte of one frame must not stand in for the
    // reply to the next.
    Behaviour twice;
    twice.pace9600 = paced;
    twice.extraReplyBytes = 1;
    twice.faultAtFrame = silentFrame;
    twice.faultReply = Behaviour::Reply::Silent;
    QVERIFY(f.start(twice));
    chooseLogo(writeLogo(logoText(logoImage(), 32, "\r\n", false)));
    runDownload();

    QCOMPARE(f.status(), status);
    QTRY_COMPARE(f.terminal->exchanges().size(), frames);
    // The last exchange has an empty reply only in the rows with a silent frame, which shows that
    // the fault really happened at the frame where the transfer ended.
    QCOMPARE(f.terminal->exchanges().constLast().reply.isEmpty(), silentFrame != 0);
}

void TestLogoDownload::addressReadBeforeEveryFrame()
{
    Behaviour slow;
    // At 20 ms a reply, 32 frames take at least 640 ms. The change after 100 ms therefore falls
    // inside the transfer, after a few frames at most.
    slow.replyDelayMs = 20;
    QVERIFY(f.start(slow));
    chooseLogo(writeLogo(logoText(logoImage(), 32, "\r\n", false)));
    // Mid-transfer the box names a machine that does not answer: the next frame goes to it and
    // its silence ends the transfer.
    DuringWait during;
    during.after(100, [&] { f.ui().ADDRESS->setText(QStringLiteral("23")); });
    runDownload();

    QCOMPARE(f.status(), QStringLiteral("通讯失败！"));
    const QList<termsim::Exchange> frames = f.terminal->exchanges();
    // At least two frames are needed to compare the last one with the one before it.
    QVERIFY(frames.size() >= 2 && frames.size() < 32);
    QCOMPARE(frames.last().address, quint8(23));
    QCOMPARE(frames[frames.size() - 2].address, quint8(18));
}

void TestLogoDownload::shortFile()
{
    QVERIFY(f.start());
    chooseLogo(writeLogo(logoText(logoImage(), 31, "\r\n", false)));
    runDownload();

    // The 31 lines that exist are all sent, and the missing one is reported in spite of their
    // success.
    QTRY_COMPARE(f.terminal->exchanges().size(), 31);
    QVERIFY2(f.wholeStatus().contains(QStringLiteral("缺少第32行")), qPrintable(f.wholeStatus()));
    QVERIFY2(f.wholeStatus().contains(QStringLiteral("未完成")), qPrintable(f.wholeStatus()));
    QVERIFY(!f.ui().PBar1->isVisible());
    QVERIFY(f.ui().DOWNLOG->isEnabled());
    QVERIFY(portIsFree(f.terminal->devicePath()));
}

void TestLogoDownload::refusedLogoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << "missing"
                             << "文件不存在";
    QTest::newRow("named pipe") << "fifo"
                                << "命名管道";
    QTest::newRow("link to /dev/zero") << "device"
                                       << "设备";
}

void TestLogoDownload::refusedLogoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    QVERIFY(f.start());
    // The folder outlives the row, so each kind gets its own file name. For the missing kind the
    // path is simply never created.
    const QString path = folder.filePath(QStringLiteral("refused-%1.txt").arg(kind));
    // Opening a pipe that has no writer blocks a plain read, and /dev/zero never ends, so a
    // program that just read these files would hang here.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    chooseLogo(path);
    runDownload();

    QVERIFY2(f.wholeStatus().contains(QDir::toNativeSeparators(path)), qPrintable(f.wholeStatus()));
    QVERIFY2(f.status().contains(reason), qPrintable(f.status()));
    QTest::qWait(50);
    QVERIFY(f.terminal->receivedBytes().isEmpty());
    QVERIFY(!f.ui().PBar1->isVisible());
    QVERIFY(f.ui().DOWNLOG->isEnabled());
}

void TestLogoDownload::badAddress()
{
    QVERIFY(f.start());
    // The logo file is a good one, so the refusal can only come from the machine number.
    chooseLogo(writeLogo(logoText(logoImage(), 32, "\r\n", false)));
    f.ui().ADDRESS->setText(QStringLiteral("abc"));
    runDownload();

    QVERIFY2(f.status().contains(QStringLiteral("机号")), qPrintable(f.status()));
    QTest::qWait(50);
    QVERIFY(f.terminal->receivedBytes().isEmpty());
    QVERIFY(f.ui().DOWNLOG->isEnabled());
}

void TestLogoDownload::defaultPathAndCheckBox()
{
    QVERIFY(f.start());
    const QString expected = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                                      QStringLiteral("/bmp.txt"));
    QCOMPARE(f.window->logoFilePath(), expected);
    QVERIFY(f.status().isEmpty());
    click(f.ui().oem_log);
    QCOMPARE(f.wholeStatus(), expected);
    QVERIFY(f.ui().oem_log->isChecked());
}

void TestLogoDownload::fileDialog()
{
    QVERIFY(f.start());
    const QString defaultPath = f.window->logoFilePath();
    QStringList offered;
    QString answer;
    // The chooser notes which path it was offered and returns whatever answer holds at the time of
    // the click. An empty answer stands for a cancelled dialog.
    f.window->setLogoFileChooser([&](QWidget *, const QString &lastChosen) {
        offered << lastChosen;
        return answer;
    });

    // A text set beforehand shows that cancelling leaves the status line alone as well as the
    // path.
    f.ui().HELP1->setText(QStringLiteral("之前的提示"));
    answer.clear(); // cancel before any choice
    click(f.ui().OpenFile);
    QCOMPARE(f.window->logoFilePath(), defaultPath);
    QCOMPARE(f.status(), QStringLiteral("之前的提示"));

    answer = QStringLiteral("/tmp/chosen.txt");
    click(f.ui().OpenFile);
    QCOMPARE(f.window->logoFilePath(), answer);
    QCOMPARE(f.status(), answer);

    answer.clear(); // cancel after a choice
    click(f.ui().OpenFile);
    QCOMPARE(f.window->logoFilePath(), QStringLiteral("/tmp/chosen.txt"));
    // The second call is still offered an empty path, since neither the default path nor a
    // cancelled dialog counts as a choice. Only the third call gets the path chosen before.
    QCOMPARE(offered, (QStringList{QString(), QString(), QStringLiteral("/tmp/chosen.txt")}));
}

QTEST_MAIN(TestLogoDownload)
#include "tst_logodownload.moc"
