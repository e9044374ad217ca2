#pragma once

#include <chrono>

namespace tavorine {

// When the next pass of the event pump may start. Passes run at a fixed
// rate, so every animation step takes the same time; a pass that follows
// one in which nothing changed may wait up to a display frame, so a still
// scene costs next to nothing.
class PassPacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr double kDefaultPassesPerSecond = 600;

    // passesPerSecond 0 means unpaced: every pass starts at once.
    PassPacer(double passesPerSecond, Clock::duration frame);

    Clock::time_point nextPass(Clock::time_point now, bool sceneChanged);

    // The rate set by TAVORINE_PASS_RATE, or the default.
    static double rateFromEnvironment();

private:
    Clock::duration period_;
    Clock::duration frame_;
    Clock::time_point slot_{};
    bool paced_;
};

}  // namespace tavorine
