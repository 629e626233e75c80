#pragma once
// SIGTERM, SIGINT and SIGHUP as a quit request. The handler only notes the signal; the
// program's own loops see it and leave as Escape would, so the shutdown runs in order (music
// stopped, sound and display released, nothing half written) instead of the process dying.

namespace tarvel::quitsignal {

// Installs the handlers; later calls do nothing.
void install();
// True once one of the signals arrived (until reset).
bool raised();
// The read end of a pipe that becomes readable when a signal arrives, for event loops that wait
// on file descriptors (Qt's socket notifier); -1 before install or when no pipe could be made.
int notifyFd();
// Forgets a signal that arrived and empties the pipe (tests, and a loop that handled it).
void reset();

} // namespace tarvel::quitsignal
