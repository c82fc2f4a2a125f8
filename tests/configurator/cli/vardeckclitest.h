#pragma once

// What the tests that run vardeck-cli as a program share: the program, the sample logo, a
// simulated terminal on its own pseudo-terminal, and output lines without their timings.

#include "terminalsimulator.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>

inline const QString Cli = QStringLiteral(VARDECK_CLI);
inline const QString SampleLogo = QStringLiteral(SAMPLE_LOGO);

// A simulated terminal that answers on its pseudo-terminal; a test without one cannot run.
inline std::unique_ptr<termsim::TerminalSimulator>
startedTerminal(const termsim::Behaviour &behaviour)
{
    auto terminal = std::make_unique<termsim::TerminalSimulator>(behaviour);
    QString error;
    if (!terminal->start(&error))
        qFatal("simulated terminal: %s", qPrintable(error));
    return terminal;
}

// The output lines without the time each terminal took.
inline QStringList untimedLines(const QString &out)
{
    static const QRegularExpression time(QStringLiteral(" \\(\\d+\\.\\d{3} s\\)$"));
    QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line.remove(time);
    return lines;
}
