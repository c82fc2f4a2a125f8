#include "records/recordfaulttext.h"

#include <QCoreApplication>

namespace quorvel {

namespace {

// The context of a fault's words in the translations.
struct RecordFaultText
{
    Q_DECLARE_TR_FUNCTIONS(RecordFault)
};

QString fieldName(recordlayout::RangeFieldName field)
{
    using recordlayout::RangeFieldName;
    switch (field) {
    case RangeFieldName::Month:
        return RecordFaultText::tr("月份");
    case RangeFieldName::Day:
        return RecordFaultText::tr("日");
    case RangeFieldName::Hour:
        return RecordFaultText::tr("小时");
    case RangeFieldName::Minute:
        return RecordFaultText::tr("分钟");
    case RangeFieldName::Second:
        return RecordFaultText::tr("秒");
    }
    return {};
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A record's characters as they stand, with a control character or a blank made visible.
QString shown(const QByteArray &text)
{
    QString visible;
    for (const char c : text) {
        const auto byte = uchar(c);
        if (byte == ' ')
            visible += RecordFaultText::tr("空格");
        else if (byte < 0x20 || byte == 0x7f)
            visible += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        else
            visible += QChar(byte);
    }
    return visible;
}

} // namespace

QString faultText(const RecordFault &fault)
{
    switch (fault.kind) {
    case RecordFault::Kind::NoLayout:
        return RecordFaultText::tr("这种机器类型没有记录格式");
    case RecordFault::Kind::Length:
        return RecordFaultText::tr("去掉首尾空格后长 %1 个字符，应为 %2 个")
            .arg(fault.length)
            .arg(fault.layoutLength);
    case RecordFault::Kind::NotADigit:
        return RecordFaultText::tr("第 %1 个字符 %2 不是数字")
            .arg(fault.position)
            .arg(shown(fault.text));
    case RecordFault::Kind::OutOfRange:
        return RecordFaultText::tr("%1 %2 不在 %3–%4 之间")
            .arg(fieldName(fault.field), shown(fault.text), twoDigits(fault.lower),
                 twoDigits(fault.upper));
    case RecordFault::Kind::EndMark:
        return RecordFaultText::tr("结束标记 %1 不是 AA").arg(shown(fault.text));
    }
    return {};
}

QString badRecordText(qint64 line, const RecordFault &fault)
{
    return RecordFaultText::tr("第 %1 行：%2").arg(line).arg(faultText(fault));
}

} // namespace quorvel
