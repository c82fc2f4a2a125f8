#pragma once

#include "batchoptions.h"

#include <QChar>
#include <QCommandLineOption>
#include <QList>
#include <QString>

// The separator of a --machine list of one number per dump.
inline constexpr QChar MachineSeparator = u',';

// One option of quorvel-cli: its text in --help and how its value is checked and kept.
struct BatchOption
{
    using Take = QString (*)(const QString &value, BatchOptions &options); // the usage error

    QCommandLineOption option;
    Take take; // called once when the option is given; the defaults are BatchOptions' own
    [[nodiscard]] QString name() const { return option.names().constLast(); }
    [[nodiscard]] bool takesValue() const { return !option.valueName().isEmpty(); }
};

// Every option, in the order --help lists them.
[[nodiscard]] const QList<BatchOption> &batchOptions();
