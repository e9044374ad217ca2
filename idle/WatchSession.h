#pragma once

#include <QDBusConnection>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "idle/BusHindrance.h"
#include "idle/QtWaitTimer.h"
#include "idle/ScreenSaverService.h"
#include "idle/ShowProcess.h"
#include "idle/StderrLog.h"
#include "idle/core/IdleSource.h"
#include "idle/core/IdleWatcher.h"

namespace tavorine {

class XSyncIdleSource;

// One watch of the session: the idle watcher wired to the idle source the
// session offers, the inhibitors and screen savers of the session bus and
// the X server, and the show process. Runs until a signal or the end of the
// session, and a show it started, end it.
class WatchSession {
public:
    WatchSession(StderrLog& log, std::chrono::milliseconds idleTime);

    // The exit status.
    int run();

private:
    bool chooseSource();
    void followHindrances();
    void showEnded(const std::string& how);
    // The show, if one runs, is ended first; its end then ends the loop.
    void finish(int status);

    StderrLog& log_;
    const std::chrono::milliseconds idleTime_;
    QDBusConnection bus_;
    std::unique_ptr<IdleSource> source_;
    XSyncIdleSource* x11_ = nullptr;
    ShowProcess show_;
    QtWaitTimer timer_;
    IdleWatcher watcher_;
    ScreenSaverService service_;
    std::vector<std::unique_ptr<BusHindrance>> hindrances_;
    int status_ = 0;
    bool ending_ = false;
};

}  // namespace tavorine
