#pragma once

#include <atomic>
#include <chrono>
#include <poll.h>
#include <thread>
#include <vector>

namespace tavorine {

// The sleep from one display frame to the next, which tells whether the
// window events should be run after it. On X every window event reaches the
// show through a connection to the X server, and a signal through its pipe:
// the events are run after a frame in which one of those descriptors had
// something to read, after the frame that follows it (whatever was still on
// its way), and at least every sixth frame: what came some other way, as a
// queued call, or what Qt's own reader of the display took before the watch
// saw it (a pointer's moves come many a second, and one of them is seen).
// Without descriptors to watch, as on Wayland, the events are run after
// every frame.
//
// The frame itself is a plain sleep to its end: the descriptors are watched
// on a thread of their own, which sleeps until one of them has something and
// then until the frame that saw it has run the events. Waiting on the
// descriptors at every frame would cost more than the sleep.
class FrameWait {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameWait(const std::vector<int>& descriptors);
    ~FrameWait();
    FrameWait(const FrameWait&) = delete;
    FrameWait& operator=(const FrameWait&) = delete;

    // Sleeps until `wake`; true when the window events are to be run now.
    bool until(Clock::time_point wake);

private:
    static constexpr int kMostFramesUnrun = 6;

    void watch();

    // The descriptors, then the one that ends the watch.
    std::vector<pollfd> watched_;
    int stop_ = -1;
    // Set by the watch when a descriptor has something; it waits until the
    // frame after the one that saw it clears it.
    std::atomic<bool> word_{false};
    std::atomic<bool> stopping_{false};
    std::thread watcher_;
    bool wordSeen_ = false;
    int framesUnrun_ = 0;
    bool runNext_ = false;
};

}  // namespace tavorine
