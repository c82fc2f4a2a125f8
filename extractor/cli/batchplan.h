#pragma once

#include "batchoptions.h"

#include <run/extraction.h>
#include <run/failure.h>

#include <QList>
#include <QString>
#include <QTime>

#include <optional>

// Every dump's extraction request, with the files it will write, made before anything runs.
struct BatchPlan
{
    struct Item
    {
        QString dump; // as given on the command line
        quorvel::ExtractionRequest request;
        quorvel::OutputPaths outputs;
    };

    QList<Item> items;
    // Why nothing may run: a name clash or an output that replaces a dump.
    std::optional<quorvel::Failure> refusal;
};

// One dump keeps the window's file names; several put each dump's name in front of its files.
// All intermediate files are named after `time`, so the names are known before the first run.
[[nodiscard]] BatchPlan planBatch(const BatchOptions &options, const QTime &time);
