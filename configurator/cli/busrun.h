#pragma once

#include "busrequest.h"

#include <QTextStream>

// Runs the request on the line and returns the exit status: 0 when every terminal answered
// (scan: when any did), 1 otherwise.
[[nodiscard]] int runBusRequest(const BusRequest &request, QTextStream &out, QTextStream &err);
