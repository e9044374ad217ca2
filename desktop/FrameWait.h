#pragma once

#include <chrono>
#include <poll.h>
#include <vector>

namespace tavorine {

// The sleep from one display frame to the next, which tells whether the
// window events should be run after it. On X every window event reaches the
// show through a connection to the X server, and a signal through its pipe:
// the sleep watches those descriptors, and the events are run after a frame
// in which one of them woke, after the frame that follows it (whatever was
// still on its way), and at least every sixth frame: what came some other
// way, as a queued call, or what Qt's own reader of the display took before
// the sleep saw it (a pointer's moves come many a second, and one of them
// wakes it). Without descriptors to watch, as on Wayland, the events are run
// after every frame.
class FrameWait {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameWait(const std::vector<int>& descriptors);

    // Sleeps until `wake`; true when the window events are to be run now.
    bool until(Clock::time_point wake);

private:
    static constexpr int kMostFramesUnrun = 6;

    std::vector<pollfd> watched_;
    int framesUnrun_ = 0;
    bool runNext_ = false;
};

}  // namespace tavorine
