#pragma once

#include <chrono>

namespace tavorine {

// A monotonic clock and one single-shot timer, whose firing the wiring
// passes to IdleWatcher::waitOver().
class WaitTimer {
public:
    virtual ~WaitTimer() = default;
    virtual std::chrono::milliseconds now() const = 0;
    // Starts the timer anew; a pending one is forgotten.
    virtual void start(std::chrono::milliseconds delay) = 0;
    virtual void cancel() = 0;
};

}  // namespace tavorine
