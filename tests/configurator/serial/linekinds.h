#pragma once

#include "terminalsimulator.h"

#include <QByteArray>
#include <QList>

#include <utility>

// The kinds of line a site has between the program and its terminals, as the simulated terminal
// models them. Every kind but the first is a 9600-baud line, as a real terminal's is.
struct LineKind
{
    const char *name;
    termsim::Behaviour line; // only the line's fields set
};

inline QList<LineKind> lineKinds()
{
    termsim::Behaviour atOnce;
    atOnce.atOnce = true; // a pseudo-terminal or a USB virtual port: the reply comes at once
    termsim::Behaviour paced;
    paced.pace9600 = true;
    termsim::Behaviour echo = paced; // a two-wire RS-485 adapter gives the frame back
    echo.echoMs = 0;
    termsim::Behaviour lateEcho = paced; // ... handed over by a USB adapter's latency timer
    lateEcho.echoMs = 16;
    termsim::Behaviour beat = paced; // a USB adapter hands bytes over on its 16 ms beat
    beat.beatMs = 16;
    termsim::Behaviour echoBeat = echo;
    echoBeat.beatMs = 16;
    return {{"at once", atOnce},           {"paced 9600", paced}, {"echo at once", echo},
            {"echo 16 ms late", lateEcho}, {"16 ms beat", beat},  {"echo and beat", echoBeat}};
}

// `terminal` on the line `kind`.
inline termsim::Behaviour onLine(const LineKind &kind, termsim::Behaviour terminal = {})
{
    terminal.atOnce = kind.line.atOnce;
    terminal.pace9600 = kind.line.pace9600;
    terminal.echoMs = kind.line.echoMs;
    terminal.beatMs = kind.line.beatMs;
    return terminal;
}

inline bool echoes(const LineKind &kind)
{
    return kind.line.echoMs >= 0;
}

// 32 distinct pieces of 16 bytes, and the logo text file that holds them.
inline QByteArray lineKindsLogoImage()
{
    QByteArray image;
    for (int i = 0; i < 512; ++i)
        image.append(char((i * 7 + i / 16) & 0xFF));
    return image;
}

inline QByteArray logoTextOf(const QByteArray &image)
{
    QByteArray text;
    for (int n = 0; n < 32; ++n)
        text += image.mid(n * 16, 16).toHex().toUpper() + "\r\n";
    return text;
}
