#pragma once

#include "busrequest.h"

#include <QTextStream>

// Runs the request on every terminal of its roster: the terminals of one line one after another
// (a bus carries one exchange at a time), the lines side by side, each on its own link in a
// thread of its own. Prints one line per terminal in roster order as soon as it and every
// terminal before it are done, then a summary per line and one over all. Returns the exit
// status: 0 when every terminal answered, 1 otherwise.
[[nodiscard]] int runFleet(const BusRequest &request, QTextStream &out, QTextStream &err);
