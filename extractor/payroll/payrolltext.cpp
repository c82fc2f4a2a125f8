/*
 * Builds the wording for payroll problems, each function putting its values into one translated
 * sentence. The functions share a translation context and keep no state. The text is looked up at
 * each call, so it follows the translation installed at that time; without one, the Chinese source
 * text is what appears.
 */
#include "payrolltext.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace quorvel {

namespace {

// The context of these texts in the translations.
struct PayrollText
{
    // Gives the free functions below a tr() to call. Translations are found by this context name
    // and the source text, so changing either loses the existing ones.
    Q_DECLARE_TR_FUNCTIONS(PayrollText)
};

constexpr size_t NamedCells = 10;

} // namespace

namespace payrolltext {

QString notText()
{
    return PayrollText::tr("文本既不是 UTF-8 也不是 GB18030");
}

QString notInEncoding(const QString &encoding)
{
    return PayrollText::tr("文本不是 %1").arg(encoding);
}

QString noHeading()
{
    return PayrollText::tr("第一行应当列出各列：工号、姓名和其余各列");
}

QString headingIsData()
{
    return PayrollText::tr("第 1 行像是数据，不是标题行：id,name,…");
}

QString unclosedQuote(int line)
{
    return PayrollText::tr("第 %1 行：引号括起的字段没有结束").arg(line);
}

QString tooManyFields(int line, qsizetype fields, qsizetype columns)
{
    // Each arg() fills the lowest-numbered placeholder left, so the calls must follow the order of
    // the numbers.
    return PayrollText::tr("第 %1 行：有 %2 个字段，但第一行只列出 %3 列")
        .arg(line)
        .arg(fields)
        .arg(columns);
}

QString idNotDigits(int line, const QString &identifier)
{
    return PayrollText::tr("第 %1 行：工号“%2”不是数字").arg(line).arg(identifier);
}

QString duplicateId(int line, const QString &identifier, int firstLine)
{
    return PayrollText::tr("第 %1 行：工号 %2 在第 %3 行已经有了")
        .arg(line)
        .arg(identifier)
        .arg(firstLine);
}

QString badDayStart(int line, const QString &text)
{
    return PayrollText::tr("第 %1 行：day_start“%2”不是 HH:MM 形式的时刻").arg(line).arg(text);
}

QString noName(int line, const QString &identifier)
{
    return PayrollText::tr("第 %1 行：工号 %2 没有姓名").arg(line).arg(identifier);
}

QString namesLookWrong(qsizetype count, int firstLine, const QString &encoding)
{
    // The encoding is %1 and the count %2, so the arg() calls run in a different order from the
    // parameters.
    return PayrollText::tr("按 %1 读出的姓名有 %2 个不像中文（第一个在第 %3 行）：名单若是别的编码"
                           "（如 Big5），请另存为 UTF-8 或 GB18030")
        .arg(encoding)
        .arg(count)
        .arg(firstLine);
}

QString notARegularFile()
{
    return PayrollText::tr("这不是普通文件，而是文件夹、设备或管道");
}

QString tooLarge(qint64 size, qint64 limit)
{
    return PayrollText::tr("文件至少有 %1 字节，人员名单最多 %2 字节").arg(size).arg(limit);
}

QString replacedCharacters(const QString &path, const std::vector<QByteArray> &cells)
{
    QStringList named;
    for (size_t cell = 0; cell < std::min(cells.size(), NamedCells); ++cell)
        named << QString::fromLatin1(cells[cell]);
    // With 12 cells, the first ten are named and an ellipsis follows, while the count in the
    // message still says 12.
    if (cells.size() > NamedCells)
        named << QStringLiteral("…");
    return PayrollText::tr("%1：%2 个单元格（%3）中有工作簿容纳不了的字符，已换成 U+FFFD")
        .arg(QDir::toNativeSeparators(path))
        .arg(qsizetype(cells.size()))
        .arg(named.join(QStringLiteral(", ")));
}

} // namespace payrolltext

} // namespace quorvel
