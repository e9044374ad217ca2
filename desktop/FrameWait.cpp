/*
 * Paces the show's frames and decides after which of them the window events are run. A watcher
 * thread polls the descriptors and raises word_, then blocks on it; until sleeps, reads word_ and
 * lowers it on the next call, which lets the watcher poll again. The other counters belong to the
 * calling thread alone.
 */
#include "desktop/FrameWait.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

namespace tavorine {

namespace {

// Steady time is the monotonic clock's.
void sleepUntil(FrameWait::Clock::time_point wake)
{
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(wake.time_since_epoch()).count();
    const timespec at{static_cast<time_t>(since / 1000000000), static_cast<long>(since % 1000000000)};
    // The wake time is absolute, so a sleep cut short by a signal resumes without drifting.
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

}  // namespace

FrameWait::FrameWait(const std::vector<int>& descriptors)
{
    for (const int descriptor : descriptors)
        if (descriptor >= 0)
            watched_.push_back({descriptor, POLLIN, 0});
    if (watched_.empty())
        return;
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (stop_ < 0) {
        watched_.clear();
        return;
    }
    // Kept last: watch looks at back() to tell a stop from a word.
    watched_.push_back({stop_, POLLIN, 0});
    watcher_ = std::thread([this] { watch(); });
}

FrameWait::~FrameWait()
{
    if (!watcher_.joinable())
        return;
    stopping_.store(true);
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(stop_, &one, sizeof one);
    word_.store(false);
    word_.notify_one();
    watcher_.join();
    ::close(stop_);
}

void FrameWait::watch()
{
    while (!stopping_.load()) {
        const int ready = ::poll(watched_.data(), watched_.size(), -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0 && watched_.back().revents != 0)
            return;
        // A failed watch counts as a word at every frame.
        word_.store(true);
        // Blocks while word_ stays true; polling on at once would spin, since the unread data is
        // still there.
        word_.wait(true);
    }
}

bool FrameWait::until(Clock::time_point wake)
{
    // The word the last frame saw has had its events run: watch again.
    if (std::exchange(wordSeen_, false)) {
        word_.store(false);
        word_.notify_one();
    }
    sleepUntil(wake);
    if (!watcher_.joinable())
        return true;
    wordSeen_ = word_.load();
    // A word at frame 1 runs the events after frames 1 and 2; if all is quiet then, frames 3 to 7
    // skip them and frame 8 runs them.
    const bool run = wordSeen_ || runNext_ || ++framesUnrun_ >= kMostFramesUnrun;
    runNext_ = wordSeen_;
    if (run)
        framesUnrun_ = 0;
    return run;
}

}  // namespace tavorine
