#pragma once

class QTextStream;

// vardeck-cli's side of an operation log that cannot be written: said on standard error at every
// run, each failure once however many records it loses, and refused before anything is sent
// when the site asks for a record of every operation (--require-log).

// Sends the log's failures during the run to standard error.
void reportLogFailures();

// Whether the run may go on: the log can be written, or it cannot and the run is not asked to
// require it (said as a warning then).
[[nodiscard]] bool logReadyForRun(bool requireLog, QTextStream &err);
