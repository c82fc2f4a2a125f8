#pragma once

#include "failure.h"
#include "logofile.h"
#include "terminallink.h"

#include <QString>

#include <functional>
#include <optional>

namespace vardeck {

// What the download asks of the window while it runs.
struct LogoDownloadHooks
{
    // The machine number box, read afresh before every frame; nullopt when it holds no byte.
    std::function<std::optional<quint8>()> address;
    std::function<void(int piece)> progress; // the number of pieces begun before this one
    // Asked before every frame but the first: true stops the download there, as interrupted.
    // None: never.
    std::function<bool()> stopRequested = {};
};

struct LogoDownloadResult
{
    Outcome outcome{Outcome::Done::Downloaded, {}}; // messages::describe() says it
    // Every piece went out and was acknowledged.
    [[nodiscard]] bool complete() const { return outcome.succeeded(); }
    bool lineFailed = false; // the port did not open, or the line went away during the download
    int framesSent = 0;      // frames that reached the line, acknowledged or not
};

// Sends the 32 logo pieces of the file at `logoPath` over one opening of `port`, each frame
// acknowledged before the next. The file is opened before the port; both are closed on every
// path. A failure stops the transfer at the piece where it happened.
[[nodiscard]] LogoDownloadResult downloadLogo(TerminalLink &link, const PortChoice &port,
                                              const QString &logoPath,
                                              const LogoDownloadHooks &hooks);

// The 20-byte frame that carries logo piece `index` (0 to 31).
[[nodiscard]] QByteArray logoFrame(int index, const LogoPiece &piece);

} // namespace vardeck
