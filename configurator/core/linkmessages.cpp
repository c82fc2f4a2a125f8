/*
 * Words the errors and notices for opening a serial or network port, sending a command and
 * downloading a logo. The functions hold no state: they turn a cause, with its port, frame or
 * reason, into a StatusMessage or plain text. Many briefs leave %1 open and pass its value beside
 * them, while the fuller detail has its values filled in here. Helpers in the unnamed namespace
 * supply shared advice and sentence fragments, which outcome() and logoStopped() assemble for
 * failed exchanges.
 */
#include "statusmessagetexts.h"

namespace vardeck::messages {

namespace {

// An outcome text, then what happened. The brief keeps the outcome text as the window shows it,
// for the operation log; vardeck-cli says it with spokenOutcome().
StatusMessage outcome(const QString &text, const QStringList &detail)
{
    return {text, {}, lines(QStringList{spokenOutcome(text)} + detail)};
}

// `what` must be a fragment without a full stop, because it follows the frame number directly.
// Frame 5 with noReplyWithin() gives “第 5 帧在 1 秒内没有应答，下载停止，未完成。”. The number is made a string
// first, since the arg() that fills both places in one pass takes strings.
QString logoStopped(int frameNumber, const QString &what)
{
    return Text::tr("第 %1 帧%2，下载停止，未完成。").arg(QString::number(frameNumber), what);
}

QString pickerHint(Wording wording)
{
    return worded(wording, Text::tr("点一下“串口”框或在框中按 ↓ 键，可从本机的串口中选择。"),
                  Text::tr("vardeck-cli list-ports 列出本机的串口。"));
}

QString portForms()
{
    return Text::tr("串口号 1 表示第一个串口；也可以填设备名，如 ttyUSB0 或 /dev/ttyUSB0。");
}

// A fragment, so that it fits both after “终端” and after a frame number. The 1 second is fixed text
// here and in the two functions below: a change to the reply wait needs these strings changed too.
QString noReplyWithin()
{
    return Text::tr("在 1 秒内没有应答");
}

// What a frame got instead of a reply, as the first line of a command's detail.
QString unansweredBecause(LineHeard heard)
{
    switch (heard) {
    case LineHeard::Echo:
        return Text::tr("只传回了这帧命令的回声：是 RS-485 转换器，线上没有终端应答？");
    case LineHeard::TooSoon:
        return Text::tr("有应答来得比线路送完这帧命令还早，不是终端的应答；之后 1 秒内没有应答。");
    case LineHeard::PartReply:
        return Text::tr("1 秒内只收到了应答的一部分。");
    case LineHeard::LeftOver:
        return Text::tr("只收到了之前的命令留在线路上的字节，1 秒内没有这帧命令的应答。");
    case LineHeard::Nothing:
        break;
    }
    return Text::tr("终端%1。").arg(noReplyWithin());
}

// The same, said of a logo frame.
QString logoUnansweredBecause(LineHeard heard)
{
    // These are fragments for logoStopped(), hence no full stops; the TooSoon text starts with “的”
    // because “第 5 帧” comes before it.
    switch (heard) {
    case LineHeard::Echo:
        return Text::tr("只传回了这帧的回声（是 RS-485 转换器，线上没有终端应答？）");
    case LineHeard::TooSoon:
        return Text::tr("的应答来得比线路送完这帧还早，之后 1 秒内没有应答");
    case LineHeard::PartReply:
        return Text::tr("在 1 秒内只收到了应答的一部分");
    case LineHeard::LeftOver:
        return Text::tr("只收到了之前的帧留在线路上的字节");
    case LineHeard::Nothing:
        break;
    }
    return noReplyWithin();
}

// Begins with “的”, so a noun must come before it: “终端” in wrongReply(), the frame number in
// logoWrongReply().
QString replyNotAddress()
{
    return Text::tr("的应答与机号不符");
}

QString networkForms()
{
    return Text::tr("网络端口写作 tcp://主机:端口 或 rfc2217://主机:端口，如 "
                    "tcp://192.168.1.20:4001、rfc2217://[fe80::1]:2217。");
}

QString checkServer()
{
    return Text::tr("请检查地址和端口号，以及设备服务器（如 ser2net）是否在运行。");
}

QString useRawTcp()
{
    return Text::tr("若服务器是原始 TCP 方式，请改用 tcp://。");
}

QString checkPlugged()
{
    return Text::tr("请检查串口线或USB转串口线是否插好。");
}

} // namespace

StatusMessage noPortGiven(Wording wording)
{
    // The brief has no place left to fill, so it serves unchanged as the first line of the detail.
    const QString brief = worded(wording, Text::tr("请在“串口”框中填写串口号或设备名。"),
                                 Text::tr("须给出串口号或设备名，不能为空。"));
    return {brief, {}, lines({brief, portForms(), pickerHint(wording)})};
}

StatusMessage portNumberZero(Wording wording)
{
    const QString brief = Text::tr("串口号从 1 开始：1 表示第一个串口。");
    return {brief, {}, lines({brief, pickerHint(wording)})};
}

StatusMessage portNotFound(Wording wording, const QString &path, const QStringList &machinePorts)
{
    // With no ports on the machine there is nothing to list or pick, so the advice turns to the
    // cable and `wording` is not used.
    if (machinePorts.isEmpty())
        return {Text::tr("找不到串口 %1，本机没有串口。"), path,
                lines({Text::tr("打不开串口 %1：没有这个设备，本机也没有找到任何串口。").arg(path),
                       checkPlugged()})};
    QStringList detail{Text::tr("打不开串口 %1：没有这个设备。").arg(path),
                       Text::tr("本机的串口有：")};
    for (const QString &port : machinePorts)
        detail << QStringLiteral("    ") + port;
    detail << pickerHint(wording);
    // The path travels separately and %1 stays open in the brief, while the detail built above
    // already contains it.
    return {worded(wording, Text::tr("找不到 %1，请点串口框选择。"), Text::tr("找不到串口 %1。")),
            path, lines(detail)};
}

StatusMessage portNoPermission(const QString &path)
{
    // The shell command is a plain literal outside tr(), so a translation cannot alter what the
    // user has to type.
    return {Text::tr("没有权限打开串口 %1。"), path,
            lines({Text::tr("打不开串口 %1：没有权限。").arg(path),
                   Text::tr("请把当前用户加入 dialout 组，重新登录后再试："),
                   QStringLiteral("    sudo usermod -aG dialout $USER")})};
}

StatusMessage portBusy(const QString &path)
{
    return {Text::tr("串口 %1 正被其他程序占用。"), path,
            lines({Text::tr("打不开串口 %1：它正被其他程序占用。").arg(path),
                   Text::tr("请先关闭那个程序，再试一次。")})};
}

StatusMessage portOpenFailed(const QString &path, const QString &reason)
{
    // The reason appears only in the detail, which fills path and reason in one pass, so a “%1”
    // inside the path is left as it is.
    return {Text::tr("打不开串口 %1。"), path, Text::tr("打不开串口 %1：%2").arg(path, reason)};
}

StatusMessage networkSchemeUnknown(const QString &text)
{
    return {
        Text::tr("只认 tcp:// 和 rfc2217://：%1"), text,
        lines({Text::tr("“%1”不是本机串口，也不是可用的网络端口。").arg(text), networkForms()})};
}

StatusMessage networkAddressMalformed(const QString &text)
{
    return {Text::tr("网络端口写法不对：%1"), text,
            lines({Text::tr("“%1”中的主机不是名字、IPv4 地址或方括号中的 IPv6 地址。").arg(text),
                   networkForms()})};
}

StatusMessage networkPortMissing(const QString &text)
{
    return {Text::tr("缺少端口号：%1"), text,
            lines({Text::tr("“%1”的主机后面缺少“:端口号”。").arg(text), networkForms()})};
}

StatusMessage networkIpv6NeedsBrackets(const QString &text)
{
    return {Text::tr("IPv6 地址要加方括号：%1"), text,
            lines({Text::tr("“%1”中的 IPv6 地址须写在方括号中。").arg(text), networkForms()})};
}

StatusMessage networkPortNumberInvalid(const QString &text)
{
    return {
        Text::tr("端口号须是 1 到 65535：%1"), text,
        lines({Text::tr("“%1”的端口号不是 1 到 65535 之间的整数。").arg(text), networkForms()})};
}

StatusMessage hostNotFound(const QString &name)
{
    return {Text::tr("找不到主机：%1"), name,
            lines({Text::tr("连不上 %1：主机名无法解析。").arg(name),
                   Text::tr("请检查主机名的拼写，以及本机的网络和域名设置。")})};
}

StatusMessage connectionRefused(const QString &name)
{
    return {Text::tr("连接被拒绝：%1"), name,
            lines({Text::tr("连不上 %1：主机拒绝连接，这个端口上没有服务。").arg(name),
                   checkServer()})};
}

StatusMessage hostNoAnswer(const QString &name, int seconds)
{
    // The seconds are passed in, so this text follows the caller's limit without an edit here.
    return {Text::tr("主机没有应答：%1"), name,
            lines({Text::tr("连不上 %1：主机在 %2 秒内没有应答。").arg(name).arg(seconds),
                   Text::tr("请检查地址、网络连接和防火墙。")})};
}

StatusMessage connectionFailed(const QString &name, const QString &reason)
{
    return {Text::tr("连接失败：%1"), name,
            lines({Text::tr("连不上 %1：%2").arg(name, reason), checkServer()})};
}

StatusMessage connectionDroppedAtStart(const QString &name)
{
    return {Text::tr("服务器断开了连接：%1"), name,
            lines({Text::tr("%1 接受连接后又断开了，命令没有发送。").arg(name),
                   Text::tr("串口可能正被另一个连接使用；请稍后再试。")})};
}

StatusMessage lineSettingsRefused(const QString &name)
{
    return {
        Text::tr("服务器不接受串口设置：%1"), name,
        lines(
            {Text::tr("%1 拒绝了 RFC 2217 串口控制或 9600,n,8,1 的设置，命令没有发送。").arg(name),
             useRawTcp()})};
}

StatusMessage deviceServerText(const QString &name, const QString &text)
{
    // Here the brief's open place takes the server's own text, not the name as in the neighbouring
    // messages; the name appears only in the detail.
    return {
        Text::tr("设备服务器报告：%1"), text,
        lines({Text::tr("%1 没有转来考勤机的应答，而是发来了它自己的信息：“%2”。").arg(name, text),
               Text::tr("请检查服务器一侧的串口设备和 ser2net 的设置。")})};
}

StatusMessage binaryRefused(const QString &name)
{
    return {Text::tr("服务器不接受二进制传输：%1"), name,
            lines({Text::tr("%1 拒绝了 telnet 的二进制传输（BINARY 选项）；以文本方式传来的"
                            "字节会被改动，命令没有发送。")
                       .arg(name),
                   useRawTcp()})};
}

StatusMessage lineSettingsUnconfirmed(const QString &name, int seconds)
{
    return {Text::tr("服务器未确认串口设置：%1"), name,
            lines({Text::tr("%1 在 %2 秒内没有确认 9600,n,8,1 的设置，命令没有发送。")
                       .arg(name)
                       .arg(seconds),
                   useRawTcp()})};
}

StatusMessage lineNeverQuiet(const QString &path)
{
    return {Text::tr("端口 %1 上数据不停，未发送。"), path,
            lines({Text::tr("端口 %1 上一直有数据到达，3 秒内没有停下来，命令没有发送。").arg(path),
                   Text::tr("终端可能还在回应之前的命令，或线上另有设备在发送；请稍后再试。")})};
}

QString waitingForLine(const QString &port)
{
    return Text::tr(
               "等待 %1 上的线路安静下来：之前有一帧命令没有得到应答，迟到的应答可能还在路上。")
        .arg(port);
}

StatusMessage cancelled()
{
    return Text::tr("操作已取消。");
}

StatusMessage logoAddressNotAByte(int frameNumber)
{
    // downloadLogo() numbers frames from 1 and reads the address before sending, so 5 means that
    // frames 1 to 4 were acknowledged and frame 5 was not sent.
    return {
        Text::tr("机号不是 0 到 255 的整数，下载中止。"),
        {},
        lines({notAByte(Text::tr("机号")).brief,
               Text::tr("下载在第 %1 帧停止，未完成；改正机号后请重新下载。").arg(frameNumber)})};
}

StatusMessage noReply(Wording wording, bool checkMachineNumber, LineHeard heard)
{
    // Two choices combine here: checkMachineNumber decides whether the advice names the machine
    // number or the power supply, and `wording` whether it names the window's boxes or the
    // command-line options.
    return outcome(
        CommFailed,
        {unansweredBecause(heard),
         checkMachineNumber
             ? worded(wording, Text::tr("请检查串口线、“串口”框，以及“机号”是否是这台终端的机号。"),
                      Text::tr("请检查串口线、--port，以及 --machine 是否是这台终端的机号。"))
             : worded(wording, Text::tr("请检查串口线、“串口”框，以及终端是否通电。"),
                      Text::tr("请检查串口线、--port，以及终端是否通电。"))});
}

StatusMessage wrongReply()
{
    return outcome(CommFailed, {Text::tr("终端%1，这条命令没有被确认。").arg(replyNotAddress())});
}

StatusMessage linkLost()
{
    return outcome(CommFailed, {Text::tr("通讯中串口断开了。"), checkPlugged()});
}

StatusMessage connectionDropped(const QString &name)
{
    return outcome(CommFailed, {Text::tr("通讯中与 %1 的连接断开了。").arg(name), checkServer()});
}

StatusMessage logoNoReply(int frameNumber, LineHeard heard)
{
    return outcome(CommFailed, {logoStopped(frameNumber, logoUnansweredBecause(heard))});
}

StatusMessage logoWrongReply(int frameNumber)
{
    // CommInterrupted, where logoNoReply() and wrongReply() use CommFailed: a reply did come, so
    // the line carries data, but the download broke off.
    return outcome(CommInterrupted, {logoStopped(frameNumber, replyNotAddress())});
}

StatusMessage logoLinkLost(int frameNumber)
{
    return outcome(CommFailed,
                   {logoStopped(frameNumber, Text::tr("发送时串口断开了")), checkPlugged()});
}

StatusMessage logoConnectionDropped(int frameNumber, const QString &name)
{
    return outcome(
        CommFailed,
        {logoStopped(frameNumber, Text::tr("发送时与 %1 的连接断开了").arg(name)), checkServer()});
}

} // namespace vardeck::messages
