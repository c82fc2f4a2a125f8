/*
 * Turns a failure's kind and fields into one Chinese text, which tr() replaces with its
 * translation when a loaded catalogue has one. describe() picks the reason by kind and mostly
 * hands it to a helper, which puts the file's path in front where the wording calls for it. Staff
 * lists and outputs have helpers of their own; a few kinds build their whole sentence in the
 * switch. Nothing is kept between calls.
 */
#include "failure.h"

#include <QCoreApplication>
#include <QDir>

namespace quorvel {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Texts are written in the window's Chinese; quorvel-cli loads the catalogue of the terminal's
// language, which gives their English under C. Every text is said inside this class, so that
// lupdate files them under its context, which is the one the catalogue is read with.
class ExtractorFailure
{
    // Gives the class a static tr() with its own context, without making it a QObject. The macro
    // ends in private access, hence the public label below.
    Q_DECLARE_TR_FUNCTIONS(ExtractorFailure)

public:
    static QString describe(const Failure &failure, Wording wording);

private:
    static QString staffRefusal(const Failure &failure, Wording wording, const QString &reason);
    static QString staffUnreadable(const Failure &failure, Wording wording, const QString &reason);
    static QString staffWarning(const Failure &failure, Wording wording, const QString &warning);
    static QString notWritten(const Failure &failure, Wording wording, const QString &reason);
    static QString notCreated(const Failure &failure, const QString &reason);
};

// A staff list that cannot be used: quorvel-cli names the list and says that nothing was
// written, the window names the list before the reason.
QString ExtractorFailure::staffRefusal(const Failure &failure, Wording wording,
                                       const QString &reason)
{
    // Without a path, as for a list read from bytes, the window shows the bare reason. The
    // two-argument arg() fills both markers in one pass, so a %2 inside a path stays as it is.
    if (wording == Wording::Window)
        return failure.file.isEmpty() ? reason
                                      : QStringLiteral("%1: %2").arg(shown(failure.file), reason);
    return tr("%1：%2；未写入任何内容").arg(shown(failure.file), reason);
}

// A staff list that cannot be read at all.
QString ExtractorFailure::staffUnreadable(const Failure &failure, Wording wording,
                                          const QString &reason)
{
    // In the window an unreadable list is told just like a refused one; only the command line has
    // a separate sentence.
    if (wording == Wording::Window)
        return staffRefusal(failure, wording, reason);
    return tr("无法读取人员名单 %1：%2").arg(shown(failure.file), reason);
}

// What is odd in a staff list that is used: the window tells it below the export's own message,
// quorvel-cli names the list.
QString ExtractorFailure::staffWarning(const Failure &failure, Wording wording,
                                       const QString &warning)
{
    // With no path there is nothing to put before the colon, so the warning then stands alone on
    // the command line too.
    if (wording == Wording::Window || failure.file.isEmpty())
        return warning;
    return tr("%1：%2").arg(shown(failure.file), warning);
}

// A workbook or another output that could not be written: quorvel-cli names the file, the window
// tells the reason after its own words on the export.
QString ExtractorFailure::notWritten(const Failure &failure, Wording wording, const QString &reason)
{
    if (wording == Wording::Window || failure.file.isEmpty())
        return reason;
    return tr("无法写入 %1：%2").arg(shown(failure.file), reason);
}

// Takes no wording: the path is named in the window and on the command line alike.
QString ExtractorFailure::notCreated(const Failure &failure, const QString &reason)
{
    return tr("无法创建 %1：%2").arg(shown(failure.file), reason);
}

QString ExtractorFailure::describe(const Failure &failure, Wording wording)
{
    // There is no default case, so that a compiler that checks switches over enums can point out a
    // kind without words.
    switch (failure.kind) {
    case FailureKind::SourceCannotOpen:
        return tr("无法打开源文件 %1：%2").arg(shown(failure.file), failure.reason);

    case FailureKind::StaffCannotRead:
        return staffUnreadable(failure, wording, failure.reason);
    case FailureKind::StaffNotRegular:
        return staffUnreadable(failure, wording, tr("这不是普通文件，而是文件夹、设备或管道"));
    case FailureKind::StaffTooLarge:
        return staffUnreadable(
            failure, wording,
            tr("文件至少有 %1 字节，人员名单最多 %2 字节").arg(failure.count).arg(failure.limit));
    case FailureKind::StaffNotText:
        return staffRefusal(failure, wording, tr("文本既不是 UTF-8 也不是 GB18030"));
    case FailureKind::StaffNotInEncoding:
        return staffRefusal(failure, wording, tr("文本不是 %1").arg(failure.text));
    case FailureKind::StaffUnclosedQuote:
        return staffRefusal(failure, wording,
                            tr("第 %1 行：引号括起的字段没有结束").arg(failure.line));
    case FailureKind::StaffNoHeading:
        return staffRefusal(failure, wording, tr("第一行应当列出各列：工号、姓名和其余各列"));
    case FailureKind::StaffHeadingIsData:
        return staffRefusal(failure, wording, tr("第 1 行像是数据，不是标题行：id,name,…"));
    case FailureKind::StaffTooManyFields:
        return staffRefusal(failure, wording,
                            tr("第 %1 行：有 %2 个字段，但第一行只列出 %3 列")
                                .arg(failure.line)
                                .arg(failure.count)
                                .arg(failure.limit));
    case FailureKind::StaffIdNotDigits:
        return staffRefusal(failure, wording,
                            tr("第 %1 行：工号“%2”不是数字").arg(failure.line).arg(failure.text));
    case FailureKind::StaffDuplicateId:
        return staffRefusal(failure, wording,
                            tr("第 %1 行：工号 %2 在第 %3 行已经有了")
                                .arg(failure.line)
                                .arg(failure.text)
                                .arg(failure.count));
    case FailureKind::StaffBadDayStart:
        return staffRefusal(
            failure, wording,
            tr("第 %1 行：day_start“%2”不是 HH:MM 形式的时刻").arg(failure.line).arg(failure.text));
    case FailureKind::StaffNoName:
        return staffWarning(failure, wording,
                            tr("第 %1 行：工号 %2 没有姓名").arg(failure.line).arg(failure.text));
    case FailureKind::StaffNamesLookWrong:
        // The arguments follow the sentence, not the order of the fields: text is the encoding,
        // count the number of names, line where the first of them stands.
        return staffWarning(failure, wording,
                            tr("按 %1 读出的姓名有 %2 个不像中文（第一个在第 %3 行）：名单若是别的"
                               "编码（如 Big5），请另存为 UTF-8 或 GB18030")
                                .arg(failure.text)
                                .arg(failure.count)
                                .arg(failure.line));

    case FailureKind::WorkbookTooManyRows:
        return notWritten(
            failure, wording,
            tr("%1 行放不进一张工作表，标题行下最多 %2 行").arg(failure.count).arg(failure.limit));
    case FailureKind::WorkbookCellTooLong:
        return notWritten(failure, wording,
                          tr("单元格 %1 有 %2 个字符，一个单元格最多 %3 个")
                              .arg(failure.text)
                              .arg(failure.count)
                              .arg(failure.limit));
    case FailureKind::WorkbookTooLarge:
        return notWritten(failure, wording, tr("文件会达到 4 GiB，超出这种工作簿格式的容量"));
    case FailureKind::WorkbookNotCompressed:
        return notWritten(failure, wording,
                          tr("无法压缩（%1）；未写入任何内容").arg(failure.reason));
    case FailureKind::WorkbookBadSheetName:
        return notWritten(failure, wording, tr("“%1”不能作工作表的名称").arg(failure.text));
    case FailureKind::WorkbookReplacedCharacters:
        // Only a warning, so it bypasses notWritten(), whose command line sentence would say that
        // the file could not be written.
        return tr("%1：%2 个单元格（%3）中有工作簿容纳不了的字符，已换成 U+FFFD")
            .arg(shown(failure.file))
            .arg(failure.count)
            .arg(failure.text);

    case FailureKind::OutputNotAFile:
        return notCreated(failure, tr("它是文件夹或字符设备以外的设备，不是文件；未写入任何内容"));
    case FailureKind::OutputCannotCreate:
        return notCreated(failure, failure.reason);
    case FailureKind::OutputCannotWrite:
        // Passes CommandLine whatever the caller's wording, so that the window names the output as
        // well; with Window it would show the reason without telling which output is meant.
        return notWritten(failure, Wording::CommandLine, failure.reason);
    case FailureKind::OutputNoLongerReplaced:
        return notWritten(failure, Wording::CommandLine, tr("它已不再是可以替换的文件"));
    case FailureKind::PeriodDumpsNotRead:
        // arg() fills the lowest-numbered marker first, not the leftmost: count 2 and limit 7 put
        // 2 at %1 and 7 at %2, so the text tells of 2 unreadable dumps among 7.
        return tr("%2 个转储中有 %1 个无法读取").arg(failure.count).arg(failure.limit);
    }
    // Every case returns, so only a value outside FailureKind could come here, which the macro
    // declares impossible.
    Q_UNREACHABLE();
    return {};
}

} // namespace

QString describe(const Failure &failure, Wording wording)
{
    return ExtractorFailure::describe(failure, wording);
}

} // namespace quorvel
