#pragma once

#include <QCoreApplication>

// The context of the simulated terminal's texts in the translations: TerminalSim::tr("...").
struct TerminalSim
{
    Q_DECLARE_TR_FUNCTIONS(TerminalSim)
};
