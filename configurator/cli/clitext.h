#pragma once

#include <QCoreApplication>

// The context of vardeck-cli's own texts in the translations: VardeckCli::tr("...").
struct VardeckCli
{
    Q_DECLARE_TR_FUNCTIONS(VardeckCli)
};
