#pragma once

#include <statusmessages.h>

#include <QCoreApplication>

// The context of vardeck-cli's own texts in the translations: VardeckCli::tr("...").
struct VardeckCli
{
    Q_DECLARE_TR_FUNCTIONS(VardeckCli)
};

// A failure or an outcome as vardeck-cli says it: options and arguments where the window names
// its boxes and buttons.
[[nodiscard]] inline vardeck::StatusMessage cliMessage(const vardeck::Failure &failure)
{
    return vardeck::messages::describe(failure, vardeck::messages::Wording::CommandLine);
}

[[nodiscard]] inline vardeck::StatusMessage cliMessage(const vardeck::Outcome &outcome)
{
    return vardeck::messages::describe(outcome, vardeck::messages::Wording::CommandLine);
}
