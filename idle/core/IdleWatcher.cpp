/*
 * Holds the state that decides when a show starts. Each event updates a few flags, and those that
 * could clear the way for a show end in tryStart, the one place that starts it. tryStart checks
 * the flags, then the hindrances, then the quiet time, and may set the timer, whose firing leads
 * back to it through waitOver. showing_ stays set from a successful start until showEnded is
 * called.
 */
#include "idle/core/IdleWatcher.h"

#include <algorithm>

#include "idle/core/Duration.h"

namespace tavorine {

using std::chrono::milliseconds;

IdleWatcher::IdleWatcher(ShowRunner& runner, WaitTimer& timer, WatcherLog& log, milliseconds idleTime)
    : runner_(runner), timer_(timer), log_(log), idleTime_(idleTime)
{
}

void IdleWatcher::addHindrance(const Hindrance& hindrance)
{
    hindrances_.push_back(&hindrance);
    // Takes in an inhibitor that is already active, so the first hindranceChanged doesn't report
    // it as new.
    inhibited_ = anyActive(Hindrance::Kind::Inhibitor);
}

bool IdleWatcher::anyActive(Hindrance::Kind kind) const
{
    return std::any_of(hindrances_.begin(), hindrances_.end(),
                       [kind](const Hindrance* h) { return h->kind() == kind && h->active(); });
}

std::string IdleWatcher::describeActive(Hindrance::Kind kind) const
{
    std::string text;
    for (const Hindrance* hindrance : hindrances_) {
        if (hindrance->kind() != kind || !hindrance->active())
            continue;
        text += (text.empty() ? "" : "; ") + hindrance->describe();
    }
    return text;
}

void IdleWatcher::userIdle()
{
    if (stopped_)
        return;
    idle_ = true;
    // If a show still runs as this idle period begins, the period gets no other one, even after
    // that show ends.
    startable_ = !showing_;
    heldBack_ = false;
    log_.note("idle for " + describeDuration(idleTime_));
    tryStart();
}

void IdleWatcher::userActive()
{
    // Input without a preceding userIdle changes nothing.
    if (!idle_)
        return;
    idle_ = false;
    startable_ = false;
    timer_.cancel();
    log_.note("the user is back");
}

void IdleWatcher::hindranceChanged()
{
    const bool inhibited = anyActive(Hindrance::Kind::Inhibitor);
    if (inhibited != inhibited_) {
        inhibited_ = inhibited;
        if (inhibited) {
            log_.note("inhibited: " + describeActive(Hindrance::Kind::Inhibitor));
        } else {
            // Only the release of the last inhibitor restarts the quiet time; while another is
            // active, inhibited_ doesn't change.
            quietSince_ = timer_.now();
            log_.note("no inhibitor left");
        }
    }
    if (showing_ && anyActive(Hindrance::Kind::DesktopScreenSaver)) {
        log_.note("the desktop's screen saver came on (" + describeActive(Hindrance::Kind::DesktopScreenSaver)
                  + "): ending the show");
        runner_.stop();
    }
    // This can't restart a show just stopped, as startable_ was cleared when it started.
    tryStart();
}

void IdleWatcher::simulatedActivity()
{
    quietSince_ = timer_.now();
    tryStart();
}

void IdleWatcher::waitOver()
{
    tryStart();
}

void IdleWatcher::showEnded(const std::string& how)
{
    showing_ = false;
    log_.note("the show ended: " + how);
}

bool IdleWatcher::stop()
{
    stopped_ = true;
    timer_.cancel();
    if (showing_)
        runner_.stop();
    return showing_;
}

void IdleWatcher::tryStart()
{
    if (stopped_ || !idle_ || !startable_ || showing_)
        return;
    // Drops a wait set by an earlier call; it is set again below if still needed.
    timer_.cancel();
    for (const auto kind : {Hindrance::Kind::Inhibitor, Hindrance::Kind::DesktopScreenSaver}) {
        if (!anyActive(kind))
            continue;
        // The note is written once per idle period, however often tryStart is called meanwhile.
        if (!heldBack_)
            log_.note("the show waits: " + describeActive(kind));
        heldBack_ = true;
        return;
    }
    // The clamp keeps the sum from overflowing before the first release.
    const milliseconds quiet = timer_.now() - std::max(quietSince_, timer_.now() - idleTime_);
    // With an idle time of 10 min and the last inhibitor released 4 min ago, quiet is 4 min and
    // the timer is set for the other 6. With no release so far, quiet equals the idle time and the
    // show starts at once.
    if (quiet < idleTime_) {
        log_.note("starting the show in " + describeDuration(idleTime_ - quiet) + ", the idle time after the last inhibitor");
        timer_.start(idleTime_ - quiet);
        return;
    }
    // Cleared before the attempt, so a failed start is not tried again until the next idle period.
    startable_ = false;
    std::string problem;
    if (!runner_.start(problem)) {
        log_.warn("the show did not start: " + problem);
        return;
    }
    showing_ = true;
    log_.note("started the show");
}

}  // namespace tavorine
