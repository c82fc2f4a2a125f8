/*
 * Builds the texts for a logo file that cannot be opened or read to its end. Failures to open a
 * given path leave %1 open in the brief and pass the path beside it. Failures while reading put
 * line numbers or counts into the brief instead and name the path only in the detail. The
 * functions keep no state and take their facts from the caller.
 */
#include "statusmessagetexts.h"

namespace vardeck::messages {

namespace {

// The full stop is added here, so `reason` should come without one.
QString logoCannotOpen(const QString &path, const QString &reason)
{
    return Text::tr("无法打开LOGO文件“%1”：%2。").arg(path, reason);
}

QString chooseLogo(Wording wording)
{
    return worded(wording, Text::tr("请点击“打开文件”另选LOGO文件。"),
                  Text::tr("请另给一个LOGO文件。"));
}

// The counts come from the protocol constants, so the advice keeps in step with what the reader
// demands.
QString logoFormat()
{
    return Text::tr("LOGO文件须有 %1 行，每行是 %2 个字节的十六进制数字。")
        .arg(QString::number(protocol::LogoPieceCount), QString::number(protocol::LogoPieceSize));
}

// How the two texts below name the file.
QString fileLabel(const QString &path)
{
    // Without a path the empty quotation marks are dropped, as when a reader is asked for a piece
    // before any open().
    if (path.isEmpty())
        return QStringLiteral("LOGO文件");
    return QStringLiteral("LOGO文件“%1”").arg(path);
}

} // namespace

StatusMessage logoNotChosen(Wording wording)
{
    // There is no path to show, so the middle member is empty and both texts stand complete.
    return {
        worded(wording, Text::tr("未选择LOGO文件，请点“打开文件”。"), Text::tr("未给出LOGO文件。")),
        {},
        worded(wording, Text::tr("未选择LOGO文件，请先点击“打开文件”选择。"),
               Text::tr("未给出LOGO文件：logo 命令须给出LOGO文件的路径。"))};
}

StatusMessage logoMissing(Wording wording, const QString &path)
{
    // An installed copy has no bmp.txt beside the program, so this is the first message a new
    // user sees: the line itself says how to go on.
    return {
        worded(wording, Text::tr("LOGO文件不存在，点打开文件：%1"), Text::tr("LOGO文件不存在：%1")),
        path,
        lines({logoCannotOpen(path, Text::tr("文件不存在")),
               worded(wording, ChooseWithOpenFileAdvice, Text::tr("请检查LOGO文件的路径。"))})};
}

StatusMessage logoIsFolder(Wording wording, const QString &path)
{
    return {
        Text::tr("LOGO文件是个文件夹：%1"), path,
        lines({logoCannotOpen(path, Text::tr("这是一个文件夹，不是文件")), chooseLogo(wording)})};
}

StatusMessage logoNotReadable(Wording wording, const QString &path)
{
    return {Text::tr("没有权限读LOGO文件：%1"), path,
            lines({logoCannotOpen(path, Text::tr("没有读取权限")), chooseLogo(wording)})};
}

StatusMessage logoNotRegularFile(Wording wording, const QString &path, const QString &kind)
{
    // arg() replaces every %1 in its string, so the one meant for the path is appended after
    // `kind` has been filled in.
    return {Text::tr("LOGO文件是%1：").arg(kind) + QStringLiteral("%1"), path,
            lines({logoCannotOpen(path, Text::tr("这是%1，不是普通文件").arg(kind)),
                   chooseLogo(wording)})};
}

StatusMessage logoOpenFailed(Wording wording, const QString &path, const QString &reason)
{
    return {Text::tr("打不开LOGO文件：%1"), path,
            lines({logoCannotOpen(path, reason), chooseLogo(wording)})};
}

StatusMessage logoTooShort(const QString &path, int linesRead)
{
    return {Text::tr("LOGO文件只有%1行，须%2行，下载未完成")
                .arg(QString::number(linesRead), QString::number(protocol::LogoPieceCount)),
            {},
            lines({Text::tr("LOGO文件“%1”只有%2行，缺少第%3行，下载未完成。")
                       .arg(path, QString::number(linesRead), QString::number(linesRead + 1)),
                   logoFormat()})};
}

StatusMessage logoLineTooLong(Wording wording, const QString &path, int lineNumber, int limitKb)
{
    // `limitKb` is in kilobytes; the reader supplies 64 * 1024 / 1024 = 64. Line numbers count
    // from 1.
    return {Text::tr("LOGO文件第%1行超过 %2 KB，下载未完成。")
                .arg(QString::number(lineNumber), QString::number(limitKb)),
            {},
            lines({Text::tr("LOGO文件“%1”的第%2行超过 %3 KB，这不是LOGO文件，下载未完成。")
                       .arg(path, QString::number(lineNumber), QString::number(limitKb)),
                   logoFormat(), chooseLogo(wording)})};
}

StatusMessage logoReadFailed(const QString &path, int lineNumber, const QString &reason)
{
    // `lineNumber` is the line being read when the error came, one more than the lines already
    // read.
    return {Text::tr("读LOGO文件第%1行出错，下载未完成。").arg(lineNumber),
            {},
            Text::tr("读取LOGO文件“%1”的第%2行时出错：%3，下载未完成。")
                .arg(path, QString::number(lineNumber), reason)};
}

StatusMessage logoNotOpen(const QString &path)
{
    return QStringLiteral("%1未打开。").arg(fileLabel(path));
}

StatusMessage logoAllRead(const QString &path)
{
    // The reader refuses a piece beyond the last one; downloadLogo() asks for exactly
    // LogoPieceCount pieces and so does not reach this.
    return QStringLiteral("%1的%2行已全部读取，其后的行不再读取。")
        .arg(fileLabel(path), QString::number(protocol::LogoPieceCount));
}

} // namespace vardeck::messages
