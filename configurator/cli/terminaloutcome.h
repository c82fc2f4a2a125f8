#pragma once

#include <statusmessage.h>

#include <QByteArray>
#include <QList>
#include <QString>

class QTextStream;

// How one terminal of a run fared, as one line of text or one JSON object.
struct TerminalOutcome
{
    QString label; // the machine number, or what stands for the terminals addressed
    bool answered = false;
    vardeck::StatusMessage message; // the window's outcome text
    double seconds = 0;
    QString serialNumber; // a serial number read, if any
};

void printOutcome(QTextStream &out, QTextStream &err, const TerminalOutcome &outcome, bool json);

// After a run over several terminals: how many answered, and which did not.
void printSummary(QTextStream &out, const QList<TerminalOutcome> &outcomes, bool json);
