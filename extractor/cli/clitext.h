#pragma once

#include <QCoreApplication>

// The context of quorvel-cli's own texts in the translations: QuorvelCli::tr("...").
struct QuorvelCli
{
    Q_DECLARE_TR_FUNCTIONS(QuorvelCli)
};
