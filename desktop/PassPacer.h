#pragma once

#include <chrono>

namespace tavorine {

// Paces the passes of the event pump. Steps fall due at a fixed rate, so
// every animation step takes the same time on average; the passes that fall
// due within one display frame run back to back, and the pass that closes
// the frame is followed by one paint and one sleep to the next frame. A pass
// in which the scene did not change is no step and closes its frame.
//
// A machine too slow for the rate never sleeps and runs a frame's passes per
// paint: the show slows down and no step is dropped. A stall is made up for
// by the rest of its frame's passes only.
class PassPacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr double kDefaultPassesPerSecond = 600;

    // passesPerSecond 0 means unpaced: every pass closes its frame and
    // nothing sleeps.
    PassPacer(double passesPerSecond, Clock::duration frame);

    // After a pass; `stepped` when the scene changed in it. True when the
    // pass closes its frame: paint, then closeFrame.
    bool afterPass(bool stepped);
    // After a pass that closed its frame, at `now`: when the next frame
    // opens. Sleep until then, then run the pending window events. Only a
    // pass that closes a frame needs the time.
    Clock::time_point closeFrame(Clock::time_point now);
    // After a wait outside the pacer: the next pass opens a frame at `now`.
    void restart(Clock::time_point now);

    // The rate set by TAVORINE_PASS_RATE, or the default.
    static double rateFromEnvironment();

private:
    Clock::duration period_;
    Clock::duration frame_;
    Clock::time_point due_{};         // when the next pass falls due
    Clock::time_point frameStart_{};  // when the current frame's first pass fell due
    bool paced_;
    bool started_ = false;
};

}  // namespace tavorine
