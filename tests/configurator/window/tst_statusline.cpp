/*
 * Shows status messages in the window's HELP1 label and checks that the line fits, that its cause
 * stays readable and that tooltip and copied text hold the whole message. Failures are completed
 * by inLogoFrame(), within(), atLine() or notFound() where they need more detail, and said() turns
 * them into a StatusMessage. everyMessageFits() measures one message per data row in a new window.
 * initTestCase() has to pass first, because the widths mean something only with a font that has
 * Chinese characters.
 */
#include "form1window.h"
#include "songtifont.h"
#include "statusmessages.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocumentFragment>

#include <memory>

using vardeck::Failure;
using vardeck::FailureKind;
using vardeck::StatusMessage;
namespace messages = vardeck::messages;

// Lets a StatusMessage be stored in a test data column and fetched again. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(StatusMessage)

namespace {

// Long inputs as a site has them: a logo file 60 characters long in a Chinese folder tree, a
// USB adapter by its stable name, and a machine with eight serial ports.
const QString LogoPath = QStringLiteral(
    "/home/zhangwei/考勤设置/二号楼/开机画面/2026年春节版/OEM图片/bmp-新版-最终确认1.txt");
const QString AdapterPath = QStringLiteral(
    "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0");
const QStringList EightPorts = {"/dev/ttyACM0", "/dev/ttyAMA0", "/dev/ttyS0",   "/dev/ttyS1",
                                "/dev/ttyS2",   "/dev/ttyS3",   "/dev/ttyUSB0", "/dev/ttyUSB1"};
const QString SystemReason = QStringLiteral("Input/output error");

// A failure in the window's words.
StatusMessage said(const Failure &failure)
{
    return messages::describe(failure, messages::Wording::Window);
}

// The Failure is taken by value and returned, so a data row can pass a braced list straight in and
// wrap one helper in another, as the row for an overlong logo line does with atLine() and
// within().
Failure inLogoFrame(Failure failure, int frame)
{
    failure.frame = frame;
    return failure;
}

// The unit depends on the kind of failure: 3 appears as 3 seconds for a host that does not answer,
// 64 as 64 KB for a logo line that is too long.
Failure within(Failure failure, int limit)
{
    failure.limit = limit;
    return failure;
}

// Lines count from 1. For LogoTooShort the number is that of the first line missing, so 32 is told
// as 31 lines and 1 as 0 lines.
Failure atLine(Failure failure, int line)
{
    failure.line = line;
    return failure;
}

// The list of ports decides the wording: with ports the line asks the user to choose one from the
// box, with an empty list it says that the machine has none.
Failure notFound(const QString &path, const QStringList &machinePorts)
{
    Failure failure(FailureKind::PortNotFound, path);
    failure.machinePorts = machinePorts;
    return failure;
}

// What a tooltip shows, as plain text.
QString plainToolTip(const QWidget *widget)
{
    // Reading the HTML back undoes its escaping, so that the result can be compared with the
    // message's own text.
    return QTextDocumentFragment::fromHtml(widget->toolTip()).toPlainText();
}

} // namespace

class TestStatusLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyMessageFits_data();
    void everyMessageFits();
    void shortSubjectShownWhole();
    void markupShownAsText();
    void copiesWholeMessage();

private:
    QLabel *statusLabel() const { return window->findChild<QLabel *>(QStringLiteral("HELP1")); }

    std::unique_ptr<Form1Window> window;
};

void TestStatusLine::initTestCase()
{
    // Guards the test's own input: a shorter path might fit whole, and the rows for logo files
    // would no longer test shortening. size() counts UTF-16 units, one for each character used
    // here.
    QCOMPARE(LogoPath.size(), 60);
    attendance::substituteSongTi();
    Form1Window probe;
    // QFontInfo gives the family really used, while the font itself only tells the family asked
    // for. A failure here keeps the test functions from running, since widths measured without
    // Chinese characters would be meaningless.
    const QString family = QFontInfo(probe.findChild<QLabel *>("HELP1")->font()).family();
    QVERIFY2(QFontDatabase::families(QFontDatabase::SimplifiedChinese).contains(family),
             qPrintable("the status line's font resolves to " + family +
                        ", which has no Chinese characters; install fonts-wqy-zenhei"));
}

void TestStatusLine::init()
{
    window = std::make_unique<Form1Window>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestStatusLine::cleanup()
{
    window.reset();
}

void TestStatusLine::everyMessageFits_data()
{
    QTest::addColumn<StatusMessage>("message");
    // Words the shown line must keep whole: the cause a user acts on.
    QTest::addColumn<QStringList>("causeShown");
    // What only the whole message (tooltip, copy) has room for: the full subject, the fix.
    QTest::addColumn<QStringList>("detailHolds");

    const auto row = [](const char *name, const StatusMessage &message, QStringList cause,
                        QStringList detail) { QTest::newRow(name) << message << cause << detail; };
    using namespace vardeck::messages;
    row("set ok", SetOk, {SetOk}, {SetOk});
    row("communication ok", CommOk, {CommOk}, {CommOk});
    row("download done", DownloadDone, {DownloadDone}, {DownloadDone});
    row("no reply", said({FailureKind::NoReply}), {CommFailed}, {"1 秒内没有应答", "机号"});
    row("no reply to renumbering", said({FailureKind::NoReplyToRenumbering}), {CommFailed},
        {"1 秒内没有应答", "通电"});
    row("wrong reply", said({FailureKind::WrongReply}), {CommFailed}, {"与机号不符"});
    row("line lost", said({FailureKind::SerialLineLost}), {CommFailed}, {"断开", "插好"});
    row("logo frame without reply", said(inLogoFrame({FailureKind::NoReply}, 32)), {CommFailed},
        {"第 32 帧", "未完成"});
    // A wrong reply in the middle of a download counts as interrupted, while silence or a lost
    // line at the same frame counts as failed.
    row("logo frame wrong reply", said(inLogoFrame({FailureKind::WrongReply}, 32)),
        {CommInterrupted}, {"第 32 帧", "未完成"});
    row("logo line lost", said(inLogoFrame({FailureKind::SerialLineLost}, 32)), {CommFailed},
        {"第 32 帧", "断开"});

    row("port box empty", said({FailureKind::NoPortGiven}), {"填写串口号或设备名"},
        {"ttyUSB0", "↓"});
    row("port number zero", said({FailureKind::PortNumberZero, "0"}), {"串口号从 1 开始"}, {"↓"});
    row("port not found, eight ports", said(notFound(AdapterPath, EightPorts)),
        {"找不到", "请点串口框选择"}, QStringList{AdapterPath, "没有这个设备", "↓"} + EightPorts);
    row("port not found, none listed", said(notFound(AdapterPath, {})),
        {"找不到串口", "本机没有串口"}, {AdapterPath, "没有找到任何串口", "插好"});
    row("port without permission", said({FailureKind::PortNoPermission, AdapterPath}), {"没有权限"},
        {AdapterPath, "dialout", "sudo usermod -aG dialout $USER", "重新登录"});
    row("port held by another program", said({FailureKind::PortBusy, AdapterPath}),
        {"正被其他程序占用"}, {AdapterPath, "关闭那个程序"});
    row("port fails otherwise", said({FailureKind::PortOpenFailed, AdapterPath, SystemReason}),
        {"打不开串口"}, {AdapterPath, SystemReason});
    const QString Server =
        QStringLiteral("rfc2217://serial-server-07.building-c.site.example:2217");
    // The same address serves several failure kinds. The kind is given by the row and not found by
    // reading the address, so the two need not match.
    const QString Typed = QStringLiteral("tcp://[fe80::2a0:45ff:fe12:3456]:4001x");
    row("unknown scheme", said({FailureKind::NetworkSchemeUnknown, Typed}),
        {"只认 tcp:// 和 rfc2217://"}, {Typed, "tcp://主机:端口"});
    row("network address malformed", said({FailureKind::NetworkAddressMalformed, Typed}),
        {"写法不对"}, {Typed, "方括号"});
    row("network port missing", said({FailureKind::NetworkPortMissing, Typed}), {"缺少端口号"},
        {Typed});
    row("IPv6 without brackets", said({FailureKind::NetworkIpv6NeedsBrackets, Typed}), {"方括号"},
        {Typed});
    row("network port number invalid", said({FailureKind::NetworkPortNumberInvalid, Typed}),
        {"1 到 65535"}, {Typed});
    row("host not found", said({FailureKind::HostNotFound, Server}), {"找不到主机"},
        {Server, "解析"});
    row("connection refused", said({FailureKind::ConnectionRefused, Server}), {"连接被拒绝"},
        {Server, "ser2net"});
    row("host does not answer", said(within({FailureKind::HostNoAnswer, Server}, 3)),
        {"主机没有应答"}, {Server, "3 秒"});
    row("connection fails otherwise", said({FailureKind::ConnectionFailed, Server, SystemReason}),
        {"连接失败"}, {Server, SystemReason});
    row("server drops the connection at once",
        said({FailureKind::ConnectionDroppedAtStart, Server}), {"服务器断开了连接"},
        {Server, "另一个连接"});
    row("line settings refused", said({FailureKind::LineSettingsRefused, Server}),
        {"不接受串口设置"}, {Server, "9600,n,8,1", "tcp://"});
    row("line settings not confirmed",
        said(within({FailureKind::LineSettingsUnconfirmed, Server}, 3)), {"未确认串口设置"},
        {Server, "3 秒", "tcp://"});
    row("binary refused", said({FailureKind::BinaryRefused, Server}), {"不接受二进制传输"},
        {Server, "BINARY", "命令没有发送", "tcp://"});
    row("connection dropped", said({FailureKind::ConnectionDropped, Server}), {CommFailed},
        {Server, "连接断开"});
    row("logo connection dropped", said(inLogoFrame({FailureKind::ConnectionDropped, Server}, 32)),
        {CommFailed}, {Server, "第 32 帧", "连接断开"});
    row("line never quiet", said({FailureKind::LineNeverQuiet, AdapterPath}),
        {"数据不停", "未发送"}, {AdapterPath, "3 秒", "稍后再试"});
    row("operation cancelled", said({FailureKind::Cancelled}), {"已取消"}, {});

    // notAByte() already returns a StatusMessage, so said() is not used. The empty last list
    // leaves the comparison with fullText() as the tooltip's check.
    row("machine number not a byte", notAByte("机号"), {"机号必须是 0 到 255 之间的整数"}, {});
    row("punch delay not a byte", notAByte("打卡延时"), {"打卡延时必须是 0 到 255 之间的整数"}, {});
    row("unlock delay not a byte", notAByte("开锁延时"), {"开锁延时必须是 0 到 255 之间的整数"},
        {});
    row("machine number lost during download",
        said(inLogoFrame({FailureKind::AddressNotAByte}, 32)),
        {"机号不是 0 到 255 的整数", "下载中止"}, {"第 32 帧", "未完成"});

    row("no logo file chosen", said({FailureKind::LogoNotChosen}), {"未选择LOGO文件", "打开文件"},
        {"打开文件"});
    // The first message an installed copy gives (no bmp.txt beside it): the way on is in the line.
    row("logo file missing", said({FailureKind::LogoMissing, LogoPath}),
        {"LOGO文件不存在", "打开文件"}, {LogoPath, "打开文件"});
    row("logo file is a folder", said({FailureKind::LogoIsFolder, LogoPath}), {"文件夹"},
        {LogoPath, "打开文件"});
    row("logo file not readable", said({FailureKind::LogoNotReadable, LogoPath}), {"没有权限"},
        {LogoPath, "没有读取权限"});
    row("logo file is a named pipe", said({FailureKind::LogoIsNamedPipe, LogoPath}), {"命名管道"},
        {LogoPath, "不是普通文件", "打开文件"});
    row("logo file is a device", said({FailureKind::LogoIsDevice, LogoPath}), {"设备"},
        {LogoPath, "不是普通文件", "打开文件"});
    row("logo line too long", said(within(atLine({FailureKind::LogoLineTooLong, LogoPath}, 1), 64)),
        {"第1行超过 64 KB", "未完成"}, {LogoPath, "32 行"});
    row("logo file fails otherwise", said({FailureKind::LogoOpenFailed, LogoPath, SystemReason}),
        {"打不开LOGO文件"}, {LogoPath, SystemReason});
    row("logo file of 31 lines", said(atLine({FailureKind::LogoTooShort, LogoPath}, 32)),
        {"只有31行", "32行", "未完成"}, {LogoPath, "缺少第32行"});
    row("empty logo file", said(atLine({FailureKind::LogoTooShort, LogoPath}, 1)),
        {"只有0行", "32行", "未完成"}, {LogoPath, "缺少第1行"});
    row("logo file read error",
        said(atLine({FailureKind::LogoReadFailed, LogoPath, SystemReason}, 32)),
        {"第32行出错", "未完成"}, {LogoPath, SystemReason});
    // Not a failure: this line shows the path itself. Both its beginning and its file name have to
    // survive any shortening.
    row("logo path shown", logoPath(LogoPath), {"/home/", "最终确认1.txt"}, {LogoPath});
}

void TestStatusLine::everyMessageFits()
{
    QFETCH(StatusMessage, message);
    QFETCH(QStringList, causeShown);
    QFETCH(QStringList, detailHolds);

    window->showStatus(message);
    const QLabel *label = statusLabel();
    const QString shown = label->text();
    // Compares the text's width in the label's own font with the space inside the label: a wider
    // text would be cut off on screen.
    const int width = label->fontMetrics().horizontalAdvance(shown);
    QVERIFY2(width <= label->contentsRect().width(),
             qPrintable(QStringLiteral("%1 px: %2").arg(width).arg(shown)));
    QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(shown));

    // The brief stays whole; only its subject may give way, in the middle, keeping its two ends.
    const QStringList around = message.brief.split(QStringLiteral("%1"));
    QVERIFY2(shown.startsWith(around.first()) && shown.endsWith(around.last()), qPrintable(shown));
    for (const QString &words : causeShown)
        QVERIFY2(shown.contains(words), qPrintable(shown + " lacks " + words));
    if (around.size() == 2) {
        // Cuts out what stands in the subject's place. In the line that shortSubjectShownWhole()
        // expects, 4 characters before and 9 after leave 25 - 4 - 9 = 12, which is /dev/ttyUSB0.
        const QString subjectShown = shown.mid(
            around.first().size(), shown.size() - around.first().size() - around.last().size());
        if (subjectShown != message.subject) {
            // A shortened subject must have exactly one ellipsis, with at least three characters
            // on either side that really are the subject's start and end.
            const QStringList ends = subjectShown.split(u'…');
            QVERIFY2(ends.size() == 2 && ends.first().size() >= 3 && ends.last().size() >= 3 &&
                         message.subject.startsWith(ends.first()) &&
                         message.subject.endsWith(ends.last()),
                     qPrintable(shown));
        }
    }

    const QString whole = plainToolTip(label);
    QCOMPARE(window->statusText(), message.fullText());
    QCOMPARE(whole, message.fullText());
    for (const QString &words : detailHolds)
        QVERIFY2(whole.contains(words), qPrintable(whole + "\nlacks " + words));
}

void TestStatusLine::shortSubjectShownWhole()
{
    // The path is short enough to fit, so the line must hold it without an ellipsis, although
    // there are eight ports for the tooltip to list.
    window->showStatus(said(notFound(QStringLiteral("/dev/ttyUSB0"), EightPorts)));
    QCOMPARE(statusLabel()->text(), QStringLiteral("找不到 /dev/ttyUSB0，请点串口框选择。"));
}

void TestStatusLine::markupShownAsText()
{
    // Holds both a tag and an entity. Read as markup, the tag would vanish and the entity would
    // become a bare ampersand, so finding the path unchanged in label and tooltip proves that it
    // was treated as text.
    const QString path = QStringLiteral("/tmp/<b>x</b>&amp;.txt");
    window->showStatus(messages::logoPath(path));
    QVERIFY2(statusLabel()->text().contains(path), qPrintable(statusLabel()->text()));
    QCOMPARE(statusLabel()->textFormat(), Qt::PlainText);
    QVERIFY(plainToolTip(statusLabel()).contains(path));
}

void TestStatusLine::copiesWholeMessage()
{
    const StatusMessage message = said({FailureKind::PortNoPermission, AdapterPath});
    window->showStatus(message);
    QLabel *label = statusLabel();
    QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The label offers a single action. Triggering it directly avoids opening a context menu, and
    // it must copy the whole message, not the line on show.
    QCOMPARE(label->actions().size(), 1);
    label->actions().first()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), message.fullText());
}

QTEST_MAIN(TestStatusLine)
#include "tst_statusline.moc"
