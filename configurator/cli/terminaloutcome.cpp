#include "terminaloutcome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

constexpr int SecondsDecimals = 3;

QJsonValue labelValue(const QString &label)
{
    bool isNumber = false;
    const int number = label.toInt(&isNumber);
    return isNumber ? QJsonValue(number) : QJsonValue(label);
}

} // namespace

void printOutcome(QTextStream &out, QTextStream &err, const TerminalOutcome &outcome, bool json)
{
    if (json) {
        QJsonObject object{{QStringLiteral("machine"), labelValue(outcome.label)},
                           {QStringLiteral("answered"), outcome.answered},
                           {QStringLiteral("message"), outcome.message.line()},
                           {QStringLiteral("seconds"), outcome.seconds}};
        if (!outcome.serialNumber.isEmpty())
            object.insert(QStringLiteral("serial"), outcome.serialNumber);
        if (!outcome.message.detail.isEmpty())
            object.insert(QStringLiteral("detail"), outcome.message.detail);
        out << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
        return;
    }
    out << outcome.label << ": " << outcome.message.line();
    if (!outcome.serialNumber.isEmpty())
        out << ' ' << outcome.serialNumber;
    out << " (" << QString::number(outcome.seconds, 'f', SecondsDecimals) << " s)" << Qt::endl;
    if (!outcome.message.detail.isEmpty())
        err << outcome.label << ": " << outcome.message.detail << Qt::endl;
}

void printSummary(QTextStream &out, const QList<TerminalOutcome> &outcomes, bool json)
{
    QStringList answered;
    QStringList silent;
    for (const TerminalOutcome &outcome : outcomes)
        (outcome.answered ? answered : silent) << outcome.label;
    if (json) {
        QJsonArray answeredArray;
        QJsonArray silentArray;
        for (const QString &label : answered)
            answeredArray.append(labelValue(label));
        for (const QString &label : silent)
            silentArray.append(labelValue(label));
        out << QJsonDocument(QJsonObject{{QStringLiteral("answered"), answeredArray},
                                         {QStringLiteral("notAnswered"), silentArray}})
                   .toJson(QJsonDocument::Compact)
            << Qt::endl;
        return;
    }
    out << answered.size() << " answered, " << silent.size() << " not answered";
    if (!silent.isEmpty())
        out << ": " << silent.join(u',');
    out << Qt::endl;
}
