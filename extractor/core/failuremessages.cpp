/*
 * Builds the finished text of each message from what the caller passes, mostly fixed Chinese
 * sentences with the arguments filled in; no state is kept between calls. Paths go through
 * nativePath(), bytes of a dump line through quotedLine() and escaped(), and lists of line numbers
 * through lineNumbers(). Messages that take a DamagedLinesAre also say what became of the output,
 * through outcomeText() or, in noRecordsFound(), in wording of their own that is looked up as a
 * translation.
 */
#include "failuremessages.h"

#include "kernels/kernelset.h"
#include "outputfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace quorvel {

namespace {

// The context of the run's texts that quorvel-cli prints in the user's language.
struct ExtractionText
{
    // Gives tr() the context "Extraction" instead of the struct's name; translations are found
    // under that string, so changing it would lose them.
    Q_DECLARE_TR_FUNCTIONS(Extraction)
};

// A bad line is quoted in its message up to this many characters.
constexpr qsizetype QuotedLineLength = 60;

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

constexpr uchar FirstPrintable = 0x20;
constexpr uchar LastPrintable = 0x7E;
constexpr char Backslash = '\\';

// A dump line is ASCII text; any other byte (a NUL, a control character, binary data) is shown
// as \xNN, and a backslash as \\, so that the quote says exactly what the line holds.
QString escaped(QByteArrayView bytes)
{
    QString text;
    // A lower bound only: an escaped byte takes two or four characters.
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Through uchar, byte 0xFF is 255 and comes out as \xff; as a negative char it would not
        // print as two digits.
        const uchar byte = uchar(c);
        if (c == Backslash)
            text += QLatin1String("\\\\");
        else if (byte >= FirstPrintable && byte <= LastPrintable)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString quotedLine(QByteArrayView line)
{
    // The limit counts bytes before escaping, so 60 NUL bytes are quoted whole as 240 characters,
    // while a line of 61 bytes loses its last one and gets the ellipsis.
    if (line.size() <= QuotedLineLength)
        return escaped(line);
    return escaped(line.first(QuotedLineLength)) + u'…';
}

// The first few of `count` lines, with … when there are more.
QString lineNumbers(qint64 count, const QList<qint64> &firstLines)
{
    QStringList numbers;
    for (const qint64 line : firstLines)
        numbers << QString::number(line);
    if (count > firstLines.size())
        numbers << QStringLiteral("…");
    return numbers.join(QStringLiteral("、"));
}

QString outcomeText(DamagedLinesAre outcome)
{
    return outcome == DamagedLinesAre::Taken
               ? QStringLiteral("结果已照常保存。")
               : QStringLiteral("读取已停止，原有的输出文件保持不变。");
}

} // namespace

QString cannotOpenSource(const QFile &source)
{
    // One arg() call fills both places in a single pass, so a %2 within the path stays as it is.
    // The reason is the file's error at this moment, so call this before another operation on the
    // file changes it.
    return QStringLiteral("无法打开源文件 %1：%2")
        .arg(nativePath(source.fileName()), source.errorString());
}

QString sourceIsOutput(const QFile &source)
{
    return QStringLiteral("源文件 %1 与输出文件同名，不能读取").arg(nativePath(source.fileName()));
}

QString cannotReadSource(const QString &path, const QString &reason)
{
    return QStringLiteral("读取源文件 %1 时出错：%2").arg(nativePath(path), reason);
}

QString sourceChanged(const QString &path)
{
    return QStringLiteral("源文件 %1 在读取期间被改动了，读取已停止，原有的输出文件保持不变。"
                          "请等文件不再变化后重新读取。")
        .arg(nativePath(path));
}

QString noData(const QString &path)
{
    return QStringLiteral("源文件 %1 中没有数据：它是空的，或只有结束记录，不是一份存储器转储。"
                          "读取已停止，原有的输出文件保持不变。")
        .arg(nativePath(path));
}

QString notAFile(const QFile &source)
{
    return QStringLiteral("无法打开源文件 %1：它不是普通文件").arg(nativePath(source.fileName()));
}

QString badByteCount(qint64 lineNumber, QByteArrayView line)
{
    // The quoted line is filled in last, so a %1 or %2 that the line itself holds is not taken for
    // a place to fill.
    return QStringLiteral("第 %1 行的第 2、3 个字符不是两位十六进制数字，读取已停止：%2")
        .arg(lineNumber)
        .arg(quotedLine(line));
}

QString cannotCreate(const OutputFile &file)
{
    return QStringLiteral("无法创建文件 %1：%2").arg(nativePath(file.path()), file.errorString());
}

QString cannotWrite(const OutputFile &file)
{
    return QStringLiteral("写入文件 %1 时出错：%2")
        .arg(nativePath(file.path()), file.errorString());
}

QString cannotDelete(const QFile &file)
{
    return QStringLiteral("无法删除中间文件 %1：%2")
        .arg(nativePath(file.fileName()), file.errorString());
}

// Takes a path and gives a fixed reason, unlike cannotDelete(), which reports the error of a
// deletion that was tried.
QString notDeletedNotAFile(const QString &path)
{
    return QStringLiteral("无法删除中间文件 %1：它不是普通文件（是设备或管道），已保留原样")
        .arg(nativePath(path));
}

QString damagedLines(const QString &path, qint64 count, const QList<qint64> &firstLines,
                     DamagedLinesAre outcome, const NonHexLines &nonHex)
{
    QString found =
        QStringLiteral(
            "源文件 %1 中有 %2 行的校验和或字节数不对（第 %3 行），这些行的数据可能已损坏。")
            .arg(nativePath(path))
            .arg(count)
            .arg(lineNumbers(count, firstLines));
    // The default NonHexLines has count 0 and leaves this part out. Otherwise firstLineText must
    // be the text of the first entry in firstLines, as the two are shown together; value(0) gives
    // 0 instead of failing on an empty list.
    if (nonHex.count > 0)
        found += QStringLiteral("其中 %1 行的数据含有不是十六进制数字的字符，已损坏（第 %2 "
                                "行；第 %3 行为：%4）。")
                     .arg(nonHex.count)
                     .arg(lineNumbers(nonHex.count, nonHex.firstLines))
                     .arg(nonHex.firstLines.value(0))
                     .arg(quotedLine(nonHex.firstLineText));
    return found + outcomeText(outcome);
}

QString noEndRecord(const QString &path, DamagedLinesAre outcome)
{
    return QStringLiteral("源文件 %1 没有结束记录（:00000001FF），可能不完整：传送也许中途停止了。")
               .arg(nativePath(path)) +
           outcomeText(outcome);
}

QString linesAfterEndRecord(const QString &path, qint64 endRecordLine, qint64 lastLine,
                            DamagedLinesAre outcome)
{
    return QStringLiteral("源文件 %1 第 %2 行的结束记录之后还有内容（直到第 %3 行），"
                          "文件可能不止一份存储器转储，或已损坏。")
               .arg(nativePath(path))
               .arg(endRecordLine)
               .arg(lastLine) +
           outcomeText(outcome);
}

QString noRecordsFound(const QString &path, const QString &earlierRecordFile,
                       DamagedLinesAre outcome)
{
    // The path is filled in after tr(), because the translation is looked up by the literal with
    // its %1 still in it.
    QString text =
        ExtractionText::tr("源文件 %1 中没有找到记录：类别选对了吗？").arg(nativePath(path));
    // Only a refused run adds that reading stopped; for either outcome the text then ends with
    // what became of the record file.
    if (outcome == DamagedLinesAre::Refused)
        text += ExtractionText::tr("读取已停止。");
    if (earlierRecordFile.isEmpty())
        return text + ExtractionText::tr("没有写出记录文件。");
    return text +
           ExtractionText::tr("原有的记录文件 %1 保持不变。").arg(nativePath(earlierRecordFile));
}

QString runStopped()
{
    return QStringLiteral("读取已中止，原有的输出文件保持不变。");
}

QString noOutputFolder()
{
    return QStringLiteral("没有指定存放输出文件的文件夹。");
}

QString listingTooLong(qint64 maxRows)
{
    return QStringLiteral("结果超过 %1 行，无法列出").arg(maxRows);
}

QString kernelSetRefused(QByteArrayView name)
{
    // Lists what this processor can run, so that the user can pick a valid value from the message
    // itself.
    QStringList available;
    for (const KernelSet set : availableKernelSets())
        available << QString::fromLatin1(kernelSetName(set));
    // The name is escaped but not shortened, so the whole value of the variable is shown, stray
    // control characters included.
    return QStringLiteral(
               "环境变量 %1 的值“%2”不可用：本处理器可用的有 %3（不设则自动选用最快的）。")
        .arg(QLatin1String(KernelsVariable), escaped(name), available.join(QStringLiteral(", ")));
}

} // namespace quorvel
