#pragma once

#include <QString>

// The child side of a window measurement: drives Form1 offscreen through one whole extraction
// and prints "seconds total errors" on standard output.
inline const QString kWindowRunFlag = QStringLiteral("--window-run");

int runWindowOnce(int argc, char *argv[]);
