#pragma once

#include "busrequest.h"
#include "terminaloutcome.h"

#include <terminallink.h>

#include <functional>

// What one terminal's part of a run came to, and whether the line failed with it (the port did
// not open or went away), so that the other terminals on that line cannot be reached either.
struct TerminalWork
{
    TerminalOutcome outcome;
    bool lineLost = false;
    // A frame reached the line: a port that did not open leaves its terminal not tried, rather
    // than not answered.
    bool tried = false;
};

// Shows a logo download's progress: the machine number and the pieces begun so far.
using LogoProgressShown = std::function<void(quint8 machine, int piecesBegun)>;

// Runs the request's command (settings, a serial number command or the logo) on one terminal of
// `port` over `link`. A logo download stops before its next frame once the run is interrupted.
[[nodiscard]] TerminalWork workOnTerminal(vardeck::TerminalLink &link, const BusRequest &request,
                                          const vardeck::PortChoice &port, quint8 machine,
                                          const LogoProgressShown &progress);

// Whether the request's logo file can be read and holds a whole logo: at least 32 lines, each
// beginning with 32 hexadecimal digits. When it does not, `why` says so. Checked before the
// first frame of every run, so that a short or malformed file writes no frame to any terminal:
// a terminal left with part of a new logo shows a broken picture at every start.
[[nodiscard]] bool logoFileReadable(const BusRequest &request, QString *why);
