/*
 * Puts the result of each terminal, and of a whole run, into words or JSON. terminalOutcome builds
 * the record, printOutcome writes it, and printSummary sorts the labels of all records by their
 * answered flag into one closing line. In text mode a message's detail goes to the error stream,
 * apart from the results; in JSON it stays inside the object. The remaining functions only build
 * sentences or lists for their callers to use.
 */
#include "terminaloutcome.h"
#include "clitext.h"

#include <statusmessages.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <csignal>

namespace {

constexpr int SecondsDecimals = 3;

// Machine numbers become JSON numbers and other labels stay strings: "7" gives 7, "1-3" gives
// "1-3".
QJsonValue labelValue(const QString &label)
{
    bool isNumber = false;
    const int number = label.toInt(&isNumber);
    return isNumber ? QJsonValue(number) : QJsonValue(label);
}

// The message's line in the program's language, its outcome text included.
QString spoken(const vardeck::StatusMessage &message)
{
    return vardeck::messages::spokenOutcome(message.line());
}

} // namespace

// Port and name stay empty here; a roster run has to set them afterwards, and terminalText and
// printOutcome go by whether they are set.
TerminalOutcome terminalOutcome(const QString &label, bool answered,
                                const vardeck::StatusMessage &message, double seconds,
                                const QString &serialNumber)
{
    TerminalOutcome outcome;
    outcome.label = label;
    outcome.answered = answered;
    outcome.message = message;
    outcome.seconds = seconds;
    outcome.serialNumber = serialNumber;
    return outcome;
}

QString terminalText(const TerminalOutcome &outcome)
{
    // Three forms, depending on what is filled: "7", "/dev/ttyUSB0 7" or "/dev/ttyUSB0 (Gate) 7".
    // A name without a port is not shown.
    if (outcome.port.isEmpty())
        return outcome.label;
    if (outcome.name.isEmpty())
        return outcome.port + u' ' + outcome.label;
    // One arg() call with all three strings replaces the markers in a single pass, so a "%1"
    // inside a roster name is left as it is.
    return QStringLiteral("%1 (%2) %3").arg(outcome.port, outcome.name, outcome.label);
}

void printOutcome(QTextStream &out, QTextStream &err, const TerminalOutcome &outcome, bool json)
{
    if (json) {
        QJsonObject object{{QStringLiteral("machine"), labelValue(outcome.label)},
                           {QStringLiteral("answered"), outcome.answered},
                           {QStringLiteral("message"), spoken(outcome.message)},
                           {QStringLiteral("seconds"), outcome.seconds}};
        if (!outcome.serialNumber.isEmpty())
            object.insert(QStringLiteral("serial"), outcome.serialNumber);
        // Both keys appear together: with a port set, "name" is present even when it is empty.
        if (!outcome.port.isEmpty()) {
            object.insert(QStringLiteral("port"), outcome.port);
            object.insert(QStringLiteral("name"), outcome.name);
        }
        if (!outcome.message.detail.isEmpty())
            object.insert(QStringLiteral("detail"), outcome.message.detail);
        out << QJsonDocument(object).toJson(QJsonDocument::Compact) << Qt::endl;
        return;
    }
    const QString terminal = terminalText(outcome);
    out << terminal << ": " << spoken(outcome.message);
    if (!outcome.serialNumber.isEmpty())
        out << ' ' << outcome.serialNumber;
    // Fixed to three decimals, so 0.25 prints as "0.250 s"; the JSON number is not rounded here.
    out << " (" << QString::number(outcome.seconds, 'f', SecondsDecimals) << " s)" << Qt::endl;
    if (!outcome.message.detail.isEmpty())
        err << terminal << ": " << outcome.message.detail << Qt::endl;
}

// The two counts are given even when 0, while the lists appear only when they have entries: three
// answers and nothing else give "3 answered, 0 not answered".
QString tallyText(const QStringList &answered, const QStringList &notAnswered,
                  const QStringList &notTried)
{
    QString text =
        VardeckCli::tr("%1 answered, %2 not answered").arg(answered.size()).arg(notAnswered.size());
    if (!notAnswered.isEmpty())
        text += VardeckCli::tr(": %1").arg(notAnswered.join(u','));
    if (!notTried.isEmpty())
        text += VardeckCli::tr("; %1 not tried: %2").arg(notTried.size()).arg(notTried.join(u','));
    return text;
}

QString lineFailedText(qsizetype count)
{
    return VardeckCli::tr("the line failed; the remaining %1 machine number(s) were not tried")
        .arg(count);
}

QString portNotOpenedText(qsizetype count)
{
    return VardeckCli::tr("the port did not open; its %1 machine number(s) were not tried")
        .arg(count);
}

QString interruptedText(int signal, qsizetype count)
{
    // A signal other than SIGTERM is named SIGINT, which suffices because catchInterruptions
    // installs its handler for these two alone.
    return VardeckCli::tr("stopped by %1 after the frame on the line; %2 machine number(s) were "
                          "not tried")
        .arg(QString::fromLatin1(signal == SIGTERM ? "SIGTERM" : "SIGINT"))
        .arg(count);
}

// With machines 1,2,3,4 an index of 2 gives 3,4; an index at or past the end gives an empty list,
// so a caller may pass the position after the last terminal.
QList<quint8> untriedFrom(const QList<quint8> &all, qsizetype index)
{
    return index < all.size() ? all.mid(index) : QList<quint8>();
}

void printSummary(QTextStream &out, const QList<TerminalOutcome> &outcomes,
                  const QList<quint8> &notTried, bool json)
{
    QStringList answered;
    QStringList silent;
    QStringList untried;
    // The conditional yields the chosen list itself, not a copy, so the label is appended in place
    // and the order of the outcomes is kept.
    for (const TerminalOutcome &outcome : outcomes)
        (outcome.answered ? answered : silent) << outcome.label;
    for (const quint8 machine : notTried)
        untried << QString::number(machine);
    // All three keys are written even when their arrays are empty, unlike the text, which leaves
    // out empty lists.
    if (json) {
        const auto array = [](const QStringList &labels) {
            QJsonArray values;
            for (const QString &label : labels)
                values.append(labelValue(label));
            return values;
        };
        out << QJsonDocument(QJsonObject{{QStringLiteral("answered"), array(answered)},
                                         {QStringLiteral("notAnswered"), array(silent)},
                                         {QStringLiteral("notTried"), array(untried)}})
                   .toJson(QJsonDocument::Compact)
            << Qt::endl;
        return;
    }
    out << tallyText(answered, silent, untried) << Qt::endl;
}
