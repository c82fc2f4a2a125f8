#pragma once

#include "portname.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

namespace vardeck {

// How the last operation on a port left its line, as the next opening needs to know it.
struct LineRecord
{
    bool unsettled = false; // it may have left a reply on its way (no reply, a wrong one, ...)
    std::chrono::milliseconds sinceClose{0};
};

// What the programs of this system remember of each port between two openings: a small file
// per port in the user's runtime folder, written when a port is closed and read when it is
// opened, so that the next opening finds it whichever program makes it. Without a usable
// folder, only this process remembers.
class LineHistory
{
public:
    // `folder` empty: the runtime folder, created if need be.
    explicit LineHistory(const QString &folder = QString());

    [[nodiscard]] std::optional<LineRecord> recall(const PortChoice &port) const;
    void remember(const PortChoice &port, bool unsettled);

    // Where the records are kept; empty when no folder of the user's own can be had.
    [[nodiscard]] const QString &folder() const { return recordFolder; }

private:
    struct Entry
    {
        bool unsettled = false;
        std::chrono::milliseconds closedAt{0}; // on the system's monotonic clock
    };

    [[nodiscard]] QString fileFor(const QString &key) const;
    [[nodiscard]] std::optional<Entry> read(const QString &key) const;

    QString recordFolder;
    QHash<QString, Entry> inProcess; // used when there is no folder
};

} // namespace vardeck
