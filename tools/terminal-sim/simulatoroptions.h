#pragma once

#include "terminalsimulator.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace termsim {

struct SimulatorOptions
{
    Behaviour behaviour;
    QString linkPath;       // empty: no link
    quint16 listenPort = 0; // serve raw TCP on this loopback port instead (0: a pseudo-terminal)
};

struct OptionsResult
{
    std::optional<SimulatorOptions> options;
    QString error; // what was wrong with the command line, when options is empty
};

// Reads the program's command line; --help prints the options and ends the program.
[[nodiscard]] OptionsResult parseSimulatorOptions(const QStringList &arguments);

} // namespace termsim
