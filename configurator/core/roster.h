#pragma once

#include "portname.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace vardeck {

// One row of a roster: a line and the terminals on it that the row names.
struct RosterRow
{
    int lineNumber = 0; // in the file, counted from 1
    PortChoice port;
    QList<quint8> machines;
    QString name; // a building or place; may be empty
};

// A site's terminals, as a CSV file lists them: a header row naming the columns port, machine
// and optionally name, in any order; then one row per line or part of a line. port is read as
// the port box reads it (a port number no higher than the machine has, as --port takes it),
// machine as a machine number list ("1-40,45"). UTF-8, lines ending in LF, CR LF or CR alone; a
// field in double quotes may hold commas and "" for a quote; a line whose first non-blank
// character is # is a comment, blank lines are skipped. The same terminal (one device, see
// deviceKey(), and one machine number) twice is refused.
struct Roster
{
    QList<RosterRow> rows;
    QString error; // "line N: why", or why the file cannot be read; empty when the roster is good
};

[[nodiscard]] Roster parseRoster(QByteArrayView text);
// Reads the file; `onlyNamesWith` (if not empty) keeps the rows whose name contains it.
[[nodiscard]] Roster readRoster(const QString &path, const QString &onlyNamesWith = QString());

} // namespace vardeck
