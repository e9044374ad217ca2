#pragma once

namespace tavorine {

// SIGINT, SIGTERM and SIGHUP, caught so that the work under way can undo
// itself: the handler only notes the signal, and the work asks.
class Interruption {
public:
    static void catchSignals();
    // The signal caught, 0 while none was.
    static int signal();
    // As if the signal had come, for tests.
    static void note(int signal);
    static void reset();
};

}  // namespace tavorine
