/*
 * Plays the watcher's surroundings on a clock that moves only in advance(). The watcher gets the
 * rig itself as show runner, timer and log, and its calls end up in one transcript in the order
 * they were made.
 */
#include "WatcherRig.h"

namespace tavorine {

WatcherRig::WatcherRig(std::chrono::milliseconds idleTime) : watcher(*this, *this, *this, idleTime)
{
    watcher.addHindrance(inhibitor);
    watcher.addHindrance(screenSaver);
}

void WatcherRig::advance(std::chrono::milliseconds by)
{
    const auto until = now_ + by;
    // A negative due_ means that no timer runs. From 1000000 a timer of 60000 falls due at
    // 1060000, so advancing by 59999 does not fire it and one more does.
    if (due_.count() >= 0 && due_ <= until) {
        // The clock stands at the due time while the watcher reacts, and due_ is cleared first, so
        // a timer started from waitOver() is kept. It can fire at the next advance() at the
        // earliest.
        now_ = due_;
        due_ = std::chrono::milliseconds(-1);
        transcript_.push_back("fired");
        watcher.waitOver();
    }
    now_ = until;
}

void WatcherRig::setInhibitor(bool active)
{
    // Set before the watcher is told, so that it finds the new state when it asks.
    inhibitor.active_ = active;
    watcher.hindranceChanged();
}

void WatcherRig::setDesktopScreenSaver(bool active)
{
    screenSaver.active_ = active;
    watcher.hindranceChanged();
}

std::string WatcherRig::take()
{
    std::string text;
    for (const std::string& line : transcript_)
        text += (text.empty() ? "" : ", ") + line;
    transcript_.clear();
    return text;
}

bool WatcherRig::start(std::string& problem)
{
    // Written before the outcome is known, so a failed start shows up in the transcript as well.
    transcript_.push_back("start");
    if (failStart)
        problem = "no such program";
    return !failStart;
}

void WatcherRig::stop()
{
    transcript_.push_back("stop");
}

void WatcherRig::start(std::chrono::milliseconds delay)
{
    transcript_.push_back("timer " + std::to_string(delay.count()));
    due_ = now_ + delay;
}

void WatcherRig::cancel()
{
    // Cancelling when no timer runs leaves no line, so the transcripts don't depend on needless
    // calls.
    if (due_.count() >= 0)
        transcript_.push_back("cancel");
    due_ = std::chrono::milliseconds(-1);
}

}  // namespace tavorine
