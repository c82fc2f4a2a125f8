#pragma once

#include <dailytable.h>
#include <daterange.h>
#include <output/outputkind.h>
#include <periodfiles.h>
#include <stafflist.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

// The name of standard output for --csv, --rejects and --daily.
inline const QString StandardOutputName = quorvel::StandardOutputPath;

// What one quorvel-cli run was asked to do.
struct BatchOptions
{
    quorvel::OutputKind kind = quorvel::OutputKind::K340;
    // The machine numbers as given: one for every dump, or one per dump in their order.
    QStringList machineTexts{QStringLiteral("18")};
    QString outputFolder; // empty: each dump's own folder
    QStringList dumps;
    bool json = false;
    // How long to wait for another run that writes into one of the same folders.
    std::chrono::milliseconds lockWait{std::chrono::seconds(10)};
    bool prefixFolder = false; // each output's name starts with its dump's folder and name
    bool strict = false;       // damaged dump lines fail the dump instead of a warning
    QString rejectsPath;
    QString csvPath;
    int century = 20;
    bool csvByteOrderMark = false;
    // The payroll period: the dumps' records merged into one set, a date range, the daily sheet.
    bool merge = false;
    quorvel::DateRange range;
    QString dailyPath; // .csv or .xlsx; so may csvPath be
    QString staffPath;
    std::optional<quorvel::StaffEncoding> staffEncoding; // none: told from the file
    int repeatMinutes = 2;
    int dayStart = 0; // seconds after midnight; the staff list's day_start goes first
    quorvel::SheetLanguage headings = quorvel::SheetLanguage::English;

    bool operator==(const BatchOptions &) const = default;

    // Whether each dump was given a machine number of its own.
    bool machinePerDump() const { return machineTexts.size() > 1; }
    const QString &machineTextOf(qsizetype dump) const
    {
        return machinePerDump() ? machineTexts.at(dump) : machineTexts.constFirst();
    }
    // Whether a run reports on the period as a whole after its dumps.
    bool reportsPeriod() const { return merge || range.isLimited() || !dailyPath.isEmpty(); }
};

struct BatchOptionsResult
{
    std::optional<BatchOptions> options;
    QString usageError; // set when the command line cannot be run
};

// Reads the command line; --help and --version print their text and end the program.
[[nodiscard]] BatchOptionsResult parseBatchOptions(const QStringList &arguments);
