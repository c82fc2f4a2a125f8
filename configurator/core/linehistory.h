#pragma once

#include "portname.h"

#include <QByteArray>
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
    // How long ago the last frame that went unanswered had reached the terminal, if one did.
    std::optional<std::chrono::milliseconds> sinceUnanswered;
};

// What the programs of this system remember of each port between two openings: a small file
// per device, written when a port is closed and read when it is opened, so that the next opening
// finds it whichever program of whichever user makes it, under whichever spelling of the port
// (filed by deviceKey(), as the operation log files its records: a link and its target, tcp://
// and rfc2217:// to one server port are one line, and a late reply to one is waited for by the
// other). The files live beside the serial
// ports' lock files, in a folder every user shares; each is opened without following links,
// must be a plain file with no other name, and is rewritten in place under a lock, so that
// anyone's program can update it. Without a usable file, only this process remembers.
class LineHistory
{
public:
    // `folder` empty: the folder that VARDECK_LINE_RECORDS names, else the folder of the serial
    // ports' lock files.
    explicit LineHistory(const QString &folder = QString());

    [[nodiscard]] std::optional<LineRecord> recall(const PortChoice &port) const;
    // `unansweredAt`: when the last unanswered frame had reached the terminal, on the
    // monotonic clock.
    void remember(const PortChoice &port, bool unsettled,
                  std::optional<std::chrono::milliseconds> unansweredAt = std::nullopt);

    // Where the records are kept.
    [[nodiscard]] const QString &folder() const { return recordFolder; }

private:
    struct Entry
    {
        bool unsettled = false;
        std::chrono::milliseconds closedAt{0}; // on the system's monotonic clock
        std::optional<std::chrono::milliseconds> unansweredAt;
        QByteArray device; // which device the port was, for a local port
    };

    [[nodiscard]] QString fileFor(const QString &key) const;
    [[nodiscard]] std::optional<Entry> read(const QString &key) const;
    [[nodiscard]] bool write(const QString &key, const Entry &entry) const;

    QString recordFolder;
    QHash<QString, Entry> inProcess; // used when the file cannot be had
};

} // namespace vardeck
