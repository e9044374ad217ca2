#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "idle/core/Hindrance.h"
#include "idle/core/IdleSource.h"
#include "idle/core/ShowRunner.h"
#include "idle/core/WaitTimer.h"
#include "idle/core/WatcherLog.h"

namespace tavorine {

// Decides when the show starts: once the idle source says the user has been
// idle for the idle time, nothing hinders it, and the idle time has passed
// since the last inhibitor was released (or a player said it was still
// there). It starts one show per idle period: a show that ends while the
// user is still away is not started again before the user comes back. It
// never ends a show because the user came back (the show does that itself)
// but ends it when the desktop's own screen saver or lock comes on.
class IdleWatcher : public IdleListener {
public:
    IdleWatcher(ShowRunner& runner, WaitTimer& timer, WatcherLog& log, std::chrono::milliseconds idleTime);

    // A hindrance to consult; it must outlive the watcher.
    void addHindrance(const Hindrance& hindrance);

    void userIdle() override;
    void userActive() override;
    // A hindrance's active() or describe() may have changed.
    void hindranceChanged();
    // A player says the user is still watching (SimulateUserActivity).
    void simulatedActivity();
    // The timer started through WaitTimer fired.
    void waitOver();
    // The show started by ShowRunner::start() has ended; how, for --verbose.
    void showEnded(const std::string& how);

    // Ends the watching, and the show if one runs. True when a show was
    // running: showEnded() then follows.
    bool stop();

    bool showing() const { return showing_; }

private:
    bool anyActive(Hindrance::Kind kind) const;
    std::string describeActive(Hindrance::Kind kind) const;
    void tryStart();

    ShowRunner& runner_;
    WaitTimer& timer_;
    WatcherLog& log_;
    const std::chrono::milliseconds idleTime_;
    std::vector<const Hindrance*> hindrances_;

    bool idle_ = false;       // idle for the idle time, no input since
    bool startable_ = false;  // no show has been started in this idle period yet
    bool showing_ = false;
    bool stopped_ = false;
    bool inhibited_ = false;
    bool heldBack_ = false;   // told that a hindrance holds the show back
    // The last release of an inhibitor or word from a player; the idle time
    // counts from here too.
    std::chrono::milliseconds quietSince_ = std::chrono::milliseconds::min();
};

}  // namespace tavorine
