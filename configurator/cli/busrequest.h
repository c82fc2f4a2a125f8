#pragma once

#include "portname.h"
#include "roster.h"

#include <commands.h>

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// What one vardeck-cli run was asked to do, read and checked before anything goes on the line.
struct BusRequest
{
    enum class Action { Settings, Renumber, SerialRead, SerialWrite, Logo, ListPorts, Scan, Log };

    Action action = Action::Settings;
    vardeck::PortChoice port;         // as the window's port box reads it: serial or network
    QList<quint8> machines;           // in the order given
    QList<vardeck::RosterRow> roster; // --roster: the terminals to work on instead of the two above
    bool json = false;
    bool requireLog = false; // refuse to send anything when the operation log cannot be written
    vardeck::TerminalSettings settings;
    quint8 newMachineNumber = 0;
    QString serialText; // serial-write: the text as the window's serial number box holds it
    QString logoPath;
    std::chrono::milliseconds scanWait{1000};
    QStringList warnings; // options given that the command does not use

    // log: which records to show; an empty machine list or port text keeps them all.
    struct LogQuery
    {
        QList<quint8> machines;
        QString portText;  // kept when the record's port contains it
        QDateTime since;   // invalid: from the start
        bool last = false; // each terminal's last settings and serial number instead
    } logQuery;
};

struct BusRequestResult
{
    std::optional<BusRequest> request;
    QString usageError;
};

// Reads the command line; --help and --version print their text and end the program.
[[nodiscard]] BusRequestResult parseBusRequest(const QStringList &arguments);
