#pragma once

#include "busrequest.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <optional>

// What the options say before the command's own checks: the request being filled in, and the
// values that are only settled once every option has been read.
struct OptionReading
{
    BusRequest request;
    bool portGiven = false;
    bool machineGiven = false;
    bool machineIsList = false;
    std::optional<quint8> punchDelay;
    std::optional<quint8> unlockDelay;
    QString rosterPath;
    QString onlyText;
    bool onlyGiven = false;
};

// One option of vardeck-cli: the commands that take it and how its value is checked and kept.
struct BusOption
{
    using Take = QString (*)(const QString &value, OptionReading &reading); // the usage error

    QCommandLineOption option;
    QList<BusRequest::Action> takenBy; // empty: every command
    Take take;                         // called once when the option is given
    [[nodiscard]] QString name() const { return option.names().constLast(); }
    [[nodiscard]] bool takesValue() const { return !option.valueName().isEmpty(); }
};

// Every option, in the order --help lists them.
[[nodiscard]] const QList<BusOption> &busOptions();

// The command's names for the "belongs to" message: "settings", "scan and log".
[[nodiscard]] QString commandNames(const QList<BusRequest::Action> &actions);

// Checks for a port as written and for a machine number list, shared with the command's checks.
[[nodiscard]] QString takePort(const QString &value, OptionReading &reading);
[[nodiscard]] QString takeMachines(const QString &value, OptionReading &reading);
[[nodiscard]] std::optional<quint8> exactByte(const QString &text);
