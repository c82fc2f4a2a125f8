#pragma once

#include <outputkind.h>

#include <QString>
#include <QStringList>

#include <optional>

// What one quorvel-cli run was asked to do.
struct BatchOptions
{
    quorvel::OutputKind kind = quorvel::OutputKind::K340;
    QString machineText = QStringLiteral("18");
    QString outputFolder; // empty: each dump's own folder
    QStringList dumps;
    bool json = false;
    bool strict = false; // damaged dump lines fail the dump instead of a warning
    QString rejectsPath;
    QString csvPath;
    int century = 20;
};

struct BatchOptionsResult
{
    std::optional<BatchOptions> options;
    QString usageError; // set when the command line cannot be run
};

// Reads the command line; --help and --version print their text and end the program.
[[nodiscard]] BatchOptionsResult parseBatchOptions(const QStringList &arguments);
