#pragma once

#include <statusmessage.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

// How one terminal of a run fared, as one line of text or one JSON object.
struct TerminalOutcome
{
    QString label; // the machine number, or what stands for the terminals addressed
    bool answered = false;
    vardeck::StatusMessage message; // the window's outcome text
    double seconds = 0;
    QString serialNumber; // a serial number read, if any
    // In a roster run: the terminal's port, as messages name it, and the roster's name for it.
    QString port;
    QString name;
};

[[nodiscard]] TerminalOutcome terminalOutcome(const QString &label, bool answered,
                                              const vardeck::StatusMessage &message, double seconds,
                                              const QString &serialNumber = QString());

// How a line names the terminal: its machine number, after its port and name in a roster run.
[[nodiscard]] QString terminalText(const TerminalOutcome &outcome);

void printOutcome(QTextStream &out, QTextStream &err, const TerminalOutcome &outcome, bool json);

// After a run over several terminals: how many answered, which did not, and which were not
// tried because the line failed before their turn.
void printSummary(QTextStream &out, const QList<TerminalOutcome> &outcomes,
                  const QList<quint8> &notTried, bool json);

// "2 answered, 1 not answered: 2; 2 not tried: 3,4" for the machine numbers of a list or a line.
[[nodiscard]] QString tallyText(const QStringList &answered, const QStringList &notAnswered,
                                const QStringList &notTried);

// Said on standard error, after "vardeck-cli: " and the port in a roster run, when a line failed
// before `count` machine numbers had their turn.
[[nodiscard]] QString lineFailedText(qsizetype count);

// Said on standard error, after "vardeck-cli: " and the port in a roster run, when the port did
// not open, so that none of its `count` machine numbers was tried.
[[nodiscard]] QString portNotOpenedText(qsizetype count);

// Said on standard error when `signal` stopped the run before `count` machine numbers had their
// turn.
[[nodiscard]] QString interruptedText(int signal, qsizetype count);

// The machine numbers of `all` from `index` on: those a failed line left untried.
[[nodiscard]] QList<quint8> untriedFrom(const QList<quint8> &all, qsizetype index);
