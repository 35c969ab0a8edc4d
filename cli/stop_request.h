#pragma once

// SIGINT and SIGTERM ask a running command to stop at its next safe point (a
// send: after the message in progress, logged and reported); a second signal
// ends the program at once, as the signal does by default.

namespace corvane::cli {

// Installs the handlers of SIGINT and SIGTERM.
void InstallStopHandlers();

// The number of the signal that asked to stop, 0 while none has.
int StopSignal();

// Asks to stop as `signal` would; for the handlers, and for tests.
void RequestStop(int signal);
void ClearStopRequest();

}  // namespace corvane::cli
