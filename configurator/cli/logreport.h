#pragma once

#include "busrequest.h"

#include <QTextStream>

// Prints the operation log as `query` asks: 0 when it could be read (an absent log is empty), 1
// when it could not.
[[nodiscard]] int printOperationLog(const BusRequest::LogQuery &query, bool json, QTextStream &out,
                                    QTextStream &err);
