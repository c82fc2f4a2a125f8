#pragma once

// SIGINT and SIGTERM during a run: the handler only notes the signal, and the run stops after
// the frame on the line, logs what went out and prints what it has so far. A second signal ends
// the program at once, as it would without the handler.
void catchInterruptions();

// The signal that asked the run to stop, or 0.
[[nodiscard]] int interruptingSignal();

// The exit status of a run stopped by `signal`: 128 and the signal's number, as a shell says it.
[[nodiscard]] int interruptedExitStatus(int signal);
