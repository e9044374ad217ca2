#pragma once

namespace tavorine {

// SIGTERM, SIGINT and SIGHUP end the program cleanly through the event loop
// (see SignalWatcher); installed first thing, so that no signal finds the
// program without its handler. A program that has not ended a second and a
// half after the first of them, whatever it was doing, is ended by SIGALRM.
void installTerminationSignals();

// Readable once one of the signals has come, a byte holding the number of
// each; -1 before installing.
int terminationSignalDescriptor();

// Ends the process by `signal` with its default action, as if it had never
// been caught, so that whoever sent it sees the process ended by it.
[[noreturn]] void endBySignal(int signal);

}  // namespace tavorine
