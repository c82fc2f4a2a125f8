#include "run/failure.h"

#include "kernels/kernelset.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <climits>

namespace quorvel {

namespace {

// Texts are written in the window's Chinese; quorvel-cli loads the catalogue of the terminal's
// language, which gives their English under C.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(ExtractorFailure)
};

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The dump's texts: what a dump is, how its lines are quoted and what a damaged one leads to.

// A bad line is quoted in its message up to this many characters.
constexpr qsizetype QuotedLineLength = 60;
constexpr char16_t FirstPrintable = 0x20;
constexpr char16_t LastPrintable = 0x7E;
constexpr char16_t Backslash = u'\\';

// A dump line is ASCII text, carried one byte a character; any other byte (a NUL, a control
// character, binary data) is shown as \xNN, and a backslash as \\, so that the quote says
// exactly what the line holds.
QString escaped(QStringView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const QChar c : bytes) {
        const char16_t byte = c.unicode();
        if (byte == Backslash)
            text += QLatin1String("\\\\");
        else if (byte >= FirstPrintable && byte <= LastPrintable)
            text += c;
        else
            text += QStringLiteral("\\x%1").arg(uint(byte), 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString quotedLine(const QString &line)
{
    if (line.size() <= QuotedLineLength)
        return escaped(line);
    return escaped(QStringView(line).first(QuotedLineLength)) + u'…';
}

// The first few of `count` lines, with … when there are more.
QString lineNumbers(qint64 count, const QList<qint64> &firstLines)
{
    QStringList numbers;
    for (const qint64 line : firstLines)
        numbers << QString::number(line);
    if (count > firstLines.size())
        numbers << QStringLiteral("…");
    return numbers.join(Text::tr("、"));
}

enum class Outcome { Taken, Refused };

QString outcomeText(Outcome outcome)
{
    return outcome == Outcome::Taken ? Text::tr("结果已照常保存。")
                                     : Text::tr("读取已停止，原有的输出文件保持不变。");
}

QString damagedLines(const Failure &failure, Outcome outcome)
{
    QString found =
        Text::tr("源文件 %1 中有 %n 行的校验和或字节数不对（第 %2 行），这些行的数据可能已损坏。",
                 nullptr, int(std::min<qint64>(failure.count, INT_MAX)))
            .arg(shown(failure.file), lineNumbers(failure.count, failure.lines));
    if (failure.partCount > 0)
        found +=
            Text::tr(
                "其中 %n 行的数据含有不是十六进制数字的字符，已损坏（第 %1 行；第 %2 行为：%3）。",
                nullptr, int(std::min<qint64>(failure.partCount, INT_MAX)))
                .arg(lineNumbers(failure.partCount, failure.partLines),
                     QString::number(failure.partLines.value(0)), quotedLine(failure.text));
    return found + outcomeText(outcome);
}

QString noEndRecord(const Failure &failure, Outcome outcome)
{
    return Text::tr("源文件 %1 没有结束记录（:00000001FF），可能不完整：传送也许中途停止了。")
               .arg(shown(failure.file)) +
           outcomeText(outcome);
}

QString linesAfterEndRecord(const Failure &failure, Outcome outcome)
{
    return Text::tr("源文件 %1 第 %2 行的结束记录之后还有内容（直到第 %3 行），"
                    "文件可能不止一份存储器转储，或已损坏。")
               .arg(shown(failure.file), QString::number(failure.line),
                    QString::number(failure.limit)) +
           outcomeText(outcome);
}

QString noRecordsFound(const Failure &failure, Outcome outcome)
{
    QString text = Text::tr("源文件 %1 中没有找到记录：类别选对了吗？").arg(shown(failure.file));
    if (outcome == Outcome::Refused)
        text += Text::tr("读取已停止。");
    if (failure.text.isEmpty())
        return text + Text::tr("没有写出记录文件。");
    return text + Text::tr("原有的记录文件 %1 保持不变。").arg(shown(failure.text));
}

QString kernelSetRefused(const Failure &failure)
{
    return Text::tr("环境变量 %1 的值“%2”不可用：本处理器可用的有 %3（不设则自动选用最快的）。")
        .arg(QLatin1String(KernelsVariable), escaped(failure.text),
             failure.names.join(Text::tr("，")));
}

// quorvel-cli's refusals of a run of many dumps.

QString outputsClash(const Failure &failure)
{
    return Text::tr("%1 和 %2 都会写入 %3；未写入任何内容")
        .arg(failure.names.value(0), failure.names.value(1), shown(failure.file));
}

QString outputsClashAcrossFolders(const Failure &failure)
{
    return outputsClash(failure) +
           Text::tr(
               "。请用 -o 分别处理每个文件夹，或给出 --prefix-folder，让每个文件名以其转储的文件夹"
               "开头（%1、%2）")
               .arg(failure.names.value(2), failure.names.value(3));
}

QString folderLocked(const QString &holder, const Failure &failure)
{
    return Text::tr("另一个运行（%1）正在写入 %2；未写入任何内容。请在它结束后重试")
        .arg(holder, shown(failure.file));
}

// Payroll's texts: the staff list, the workbook and the period's outputs.

// A staff list that cannot be used: quorvel-cli names the list and says that nothing was
// written, the window names the list before the reason.
QString staffRefusal(const Failure &failure, Wording wording, const QString &reason)
{
    if (wording == Wording::Window)
        return failure.file.isEmpty() ? reason
                                      : Text::tr("%1：%2").arg(shown(failure.file), reason);
    return Text::tr("%1：%2；未写入任何内容").arg(shown(failure.file), reason);
}

// A staff list that cannot be read at all.
QString staffUnreadable(const Failure &failure, Wording wording, const QString &reason)
{
    if (wording == Wording::Window)
        return staffRefusal(failure, wording, reason);
    return Text::tr("无法读取人员名单 %1：%2").arg(shown(failure.file), reason);
}

// What is odd in a staff list that is used: the window tells it below the export's own message,
// quorvel-cli names the list.
QString staffWarning(const Failure &failure, Wording wording, const QString &warning)
{
    if (wording == Wording::Window || failure.file.isEmpty())
        return warning;
    return Text::tr("%1：%2").arg(shown(failure.file), warning);
}

// A workbook or another output that could not be written: quorvel-cli names the file, the window
// tells the reason after its own words on the export.
QString notWritten(const Failure &failure, Wording wording, const QString &reason)
{
    if (wording == Wording::Window || failure.file.isEmpty())
        return reason;
    return Text::tr("无法写入 %1：%2").arg(shown(failure.file), reason);
}

// A period's output that cannot be made before the run, which then writes nothing.
QString notCreated(const Failure &failure, const QString &reason)
{
    return Text::tr("无法创建 %1：%2；未写入任何内容").arg(shown(failure.file), reason);
}

} // namespace

QString describe(const Failure &failure, Wording wording)
{
    // The dump's texts name neither the window's controls nor the command line's options where
    // the two differ, so both wordings say the same; payroll's name the file where quorvel-cli
    // tells it, and leave it to the export's own words in the window, except for the period's
    // outputs below.
    switch (failure.kind) {
    case FailureKind::SourceCannotOpen:
        return Text::tr("无法打开源文件 %1：%2").arg(shown(failure.file), failure.reason);
    case FailureKind::SourceNotAFile:
        return Text::tr("无法打开源文件 %1：它不是普通文件").arg(shown(failure.file));
    case FailureKind::SourceIsOutput:
        return Text::tr("源文件 %1 与输出文件同名，不能读取").arg(shown(failure.file));
    case FailureKind::SourceReadFailed:
        return Text::tr("读取源文件 %1 时出错：%2").arg(shown(failure.file), failure.reason);
    case FailureKind::SourceChanged:
        return Text::tr("源文件 %1 在读取期间被改动了，读取已停止，原有的输出文件保持不变。"
                        "请等文件不再变化后重新读取。")
            .arg(shown(failure.file));
    case FailureKind::SourceHasNoData:
        return Text::tr("源文件 %1 中没有数据：它是空的，或只有结束记录，不是一份存储器转储。"
                        "读取已停止，原有的输出文件保持不变。")
            .arg(shown(failure.file));
    case FailureKind::BadByteCount:
        return Text::tr("第 %1 行的第 2、3 个字符不是两位十六进制数字，读取已停止：%2")
            .arg(failure.line)
            .arg(quotedLine(failure.text));
    case FailureKind::DamagedLinesTaken:
        return damagedLines(failure, Outcome::Taken);
    case FailureKind::DamagedLinesRefused:
        return damagedLines(failure, Outcome::Refused);
    case FailureKind::NoEndRecordTaken:
        return noEndRecord(failure, Outcome::Taken);
    case FailureKind::NoEndRecordRefused:
        return noEndRecord(failure, Outcome::Refused);
    case FailureKind::LinesAfterEndRecordTaken:
        return linesAfterEndRecord(failure, Outcome::Taken);
    case FailureKind::LinesAfterEndRecordRefused:
        return linesAfterEndRecord(failure, Outcome::Refused);
    case FailureKind::NoRecordsFoundTaken:
        return noRecordsFound(failure, Outcome::Taken);
    case FailureKind::NoRecordsFoundRefused:
        return noRecordsFound(failure, Outcome::Refused);
    case FailureKind::OutputCannotCreate:
        return Text::tr("无法创建文件 %1：%2").arg(shown(failure.file), failure.reason);
    case FailureKind::OutputCannotWrite:
        return Text::tr("写入文件 %1 时出错：%2").arg(shown(failure.file), failure.reason);
    case FailureKind::OutputDiskFull:
        return Text::tr("写入文件 %1 时出错：磁盘空间不足（%2）")
            .arg(shown(failure.file), failure.reason);
    case FailureKind::OutputNotReplaceable:
        return Text::tr("无法创建文件 %1：已有同名的文件夹、设备或管道，它不是普通文件，不能替换")
            .arg(shown(failure.file));
    case FailureKind::IntermediateCannotDelete:
        return Text::tr("无法删除中间文件 %1：%2").arg(shown(failure.file), failure.reason);
    case FailureKind::IntermediateNotAFile:
        return Text::tr("无法删除中间文件 %1：它不是普通文件（是设备或管道），已保留原样")
            .arg(shown(failure.file));
    case FailureKind::RunStopped:
        return Text::tr("读取已中止，原有的输出文件保持不变。");
    case FailureKind::NoOutputFolder:
        return Text::tr("没有指定存放输出文件的文件夹。");
    case FailureKind::ListingTooLong:
        return Text::tr("结果超过 %1 行，无法列出").arg(failure.limit);
    case FailureKind::KernelSetRefused:
        return kernelSetRefused(failure);
    case FailureKind::OutputFolderMissing:
        return Text::tr("-o %1：没有这个文件夹；未写入任何内容").arg(shown(failure.file));
    case FailureKind::DumpWouldBeReplaced:
        return Text::tr("%1 会被 %2 的输出覆盖；未写入任何内容")
            .arg(shown(failure.file), failure.text);
    case FailureKind::OutputsClash:
        return outputsClash(failure);
    case FailureKind::OutputsClashAcrossFolders:
        return outputsClashAcrossFolders(failure);
    case FailureKind::FolderLocked:
        return folderLocked(Text::tr("%1，%3 上的进程 %2")
                                .arg(failure.names.value(0), QString::number(failure.count),
                                     failure.names.value(1)),
                            failure);
    case FailureKind::FolderLockedByUnknown:
        return folderLocked(Text::tr("进程未知"), failure);

    case FailureKind::StaffCannotRead:
        return staffUnreadable(failure, wording, failure.reason);
    case FailureKind::StaffNotRegular:
        return staffUnreadable(failure, wording,
                               Text::tr("这不是普通文件，而是文件夹、设备或管道"));
    case FailureKind::StaffTooLarge:
        return staffUnreadable(failure, wording,
                               Text::tr("文件至少有 %1 字节，人员名单最多 %2 字节")
                                   .arg(failure.count)
                                   .arg(failure.limit));
    case FailureKind::StaffNotText:
        return staffRefusal(failure, wording, Text::tr("文本既不是 UTF-8 也不是 GB18030"));
    case FailureKind::StaffNotInEncoding:
        return staffRefusal(failure, wording, Text::tr("文本不是 %1").arg(failure.text));
    case FailureKind::StaffUnclosedQuote:
        return staffRefusal(failure, wording,
                            Text::tr("第 %1 行：引号括起的字段没有结束").arg(failure.line));
    case FailureKind::StaffNoHeading:
        return staffRefusal(failure, wording, Text::tr("第一行应当列出各列：工号、姓名和其余各列"));
    case FailureKind::StaffHeadingIsData:
        return staffRefusal(failure, wording, Text::tr("第 1 行像是数据，不是标题行：id,name,…"));
    case FailureKind::StaffTooManyFields:
        return staffRefusal(failure, wording,
                            Text::tr("第 %1 行：有 %2 个字段，但第一行只列出 %3 列")
                                .arg(failure.line)
                                .arg(failure.count)
                                .arg(failure.limit));
    case FailureKind::StaffIdNotDigits:
        return staffRefusal(
            failure, wording,
            Text::tr("第 %1 行：工号“%2”不是数字").arg(failure.line).arg(failure.text));
    case FailureKind::StaffDuplicateId:
        return staffRefusal(
            failure, wording,
            Text::tr("第 %1 行：工号 %2 在第 %3 行已经有了")
                .arg(QString::number(failure.line), failure.text, QString::number(failure.count)));
    case FailureKind::StaffBadDayStart:
        return staffRefusal(failure, wording,
                            Text::tr("第 %1 行：day_start“%2”不是 HH:MM 形式的时刻")
                                .arg(failure.line)
                                .arg(failure.text));
    case FailureKind::StaffNoName:
        return staffWarning(
            failure, wording,
            Text::tr("第 %1 行：工号 %2 没有姓名").arg(failure.line).arg(failure.text));
    case FailureKind::StaffNamesLookWrong:
        return staffWarning(
            failure, wording,
            Text::tr("按 %1 读出的姓名有 %2 个不像中文（第一个在第 %3 行）：名单若是别的"
                     "编码（如 Big5），请另存为 UTF-8 或 GB18030")
                .arg(failure.text, QString::number(failure.count), QString::number(failure.line)));

    case FailureKind::WorkbookTooManyRows:
        return notWritten(failure, wording,
                          Text::tr("%1 行放不进一张工作表，标题行下最多 %2 行")
                              .arg(failure.count)
                              .arg(failure.limit));
    case FailureKind::WorkbookCellTooLong:
        return notWritten(
            failure, wording,
            Text::tr("单元格 %1 有 %2 个字符，一个单元格最多 %3 个")
                .arg(failure.text, QString::number(failure.count), QString::number(failure.limit)));
    case FailureKind::WorkbookTooLarge:
        return notWritten(failure, wording, Text::tr("文件会达到 4 GiB，超出这种工作簿格式的容量"));
    case FailureKind::WorkbookNotCompressed:
        return notWritten(failure, wording,
                          Text::tr("无法压缩（%1）；未写入任何内容").arg(failure.reason));
    case FailureKind::WorkbookBadSheetName:
        return notWritten(failure, wording, Text::tr("“%1”不能作工作表的名称").arg(failure.text));
    case FailureKind::WorkbookReplacedCharacters:
        return Text::tr("%1：%2 个单元格（%3）中有工作簿容纳不了的字符，已换成 U+FFFD")
            .arg(shown(failure.file), QString::number(failure.count), failure.text);

    // An output that cannot be made or written is named in the window too: the failure is the
    // file's own, and the export's words around it ("无法导出考勤表：%1") name no file.
    case FailureKind::OutputNotAFile:
        return notCreated(failure, Text::tr("它是文件夹或字符设备以外的设备，不是文件"));
    case FailureKind::PeriodOutputCannotCreate:
        return notCreated(failure, failure.reason);
    case FailureKind::PeriodOutputCannotWrite:
        return notWritten(failure, Wording::CommandLine, failure.reason);
    case FailureKind::OutputNoLongerReplaced:
        return notWritten(failure, Wording::CommandLine, Text::tr("它已不再是可以替换的文件"));
    case FailureKind::OutOfMemory:
        return Text::tr("内存不足，原有的输出文件保持不变。");
    case FailureKind::PeriodDumpsNotRead:
        return Text::tr("%2 个转储中有 %1 个无法读取").arg(failure.count).arg(failure.limit);
    }
    Q_UNREACHABLE();
    return {};
}

QString describe(const QList<Failure> &failures, Wording wording)
{
    QStringList paragraphs;
    for (const Failure &failure : failures)
        paragraphs << describe(failure, wording);
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace quorvel
