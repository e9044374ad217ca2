#include "desktop/FrameWait.h"

#include <cerrno>
#include <thread>

namespace tavorine {

FrameWait::FrameWait(const std::vector<int>& descriptors)
{
    for (const int descriptor : descriptors)
        if (descriptor >= 0)
            watched_.push_back({descriptor, POLLIN, 0});
}

bool FrameWait::until(Clock::time_point wake)
{
    if (watched_.empty()) {
        std::this_thread::sleep_until(wake);
        return true;
    }
    bool woken = false;
    for (auto now = Clock::now(); now < wake && !woken; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now);
        const timespec timeout{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
        const int ready = ::ppoll(watched_.data(), watched_.size(), &timeout, nullptr);
        woken = ready > 0 || (ready < 0 && errno != EINTR);
    }
    // The rest of the frame is slept through: what woke it may stay readable
    // until Qt's own reader has taken it.
    if (woken)
        std::this_thread::sleep_until(wake);
    const bool run = woken || runNext_ || ++framesUnrun_ >= kMostFramesUnrun;
    runNext_ = woken;
    if (run)
        framesUnrun_ = 0;
    return run;
}

}  // namespace tavorine
