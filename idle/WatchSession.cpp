/*
 * Wires a session's parts together and runs them on Qt's event loop. run() picks an idle source,
 * registers the hindrances with the watcher and then starts watching, an order the steps depend
 * on. From there callbacks drive the work: the source and the timer reach the watcher, the watcher
 * has the show in its hands, and the show's start and end come back through the session to the
 * screen saver service. A signal or a lost session goes through finish(), which settles the exit
 * status.
 */
#include "idle/WatchSession.h"

#include <QCoreApplication>

#include "idle/DesktopBlankTimers.h"
#include "idle/MutterIdleSource.h"
#include "idle/TerminationPipe.h"
#include "idle/WaylandIdleSource.h"
#include "idle/XSyncIdleSource.h"
#include "idle/core/BlankTimers.h"
#include "idle/core/Duration.h"

namespace tavorine {

namespace {

QString showProgram()
{
    const QString chosen = qEnvironmentVariable("TAVORINE_IDLE_SHOW");
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/tavorine") : chosen;
}

}  // namespace

// The callbacks capture this and name members built later, such as watcher_ and service_, so they
// must not run before the constructor is done.
WatchSession::WatchSession(StderrLog& log, std::chrono::milliseconds idleTime)
    : log_(log), idleTime_(idleTime), bus_(QDBusConnection::sessionBus()),
      show_(showProgram(), {[this] { service_.setActive(true); }, [this](const std::string& how) { showEnded(how); }}),
      timer_([this] { watcher_.waitOver(); }), watcher_(show_, timer_, log_, idleTime_),
      service_(bus_, {[this] { watcher_.hindranceChanged(); }, [this] { watcher_.simulatedActivity(); },
                      [this] {
                          log_.note("another program took org.freedesktop.ScreenSaver; its inhibitors are now the desktop's");
                      }})
{
}

int WatchSession::run()
{
    // Installed first: a signal that comes during the start is acted on
    // once the loop runs.
    const TerminationPipe terminations([this] { finish(0); });
    if (!bus_.isConnected())
        log_.warn("no session bus: no inhibitor can hold the show back");
    if (!chooseSource())
        return 1;
    // Comes after chooseSource(), which sets x11_, and before watch(), so that the hindrances are
    // known when the first idle report arrives.
    followHindrances();
    if (log_.verbose()) {
        for (const std::string& line : blankTimerWarnings(desktopBlankTimers(x11_ ? x11_->screenSaverTimeout() : -1), idleTime_))
            log_.note(line);
    }
    std::string problem;
    if (!source_->watch(idleTime_, watcher_, problem)) {
        log_.warn(problem);
        return 1;
    }
    log_.note("watching for " + describeDuration(idleTime_) + " of idleness with " + source_->name() + "; the show is "
              + show_.program().toStdString() + " /s");
    return QCoreApplication::exec();
}

// The first source the session offers: GNOME's monitor, which sees all of
// GNOME's input on X11 and Wayland; the compositor's protocol; the X
// server's counter, which under Wayland sees only what X11 windows get.
bool WatchSession::chooseSource()
{
    const auto lost = [this] {
        log_.warn("the desktop session has ended");
        finish(1);
    };
    std::string problem;
    if ((source_ = MutterIdleSource::open(bus_, lost, problem)))
        return true;
    log_.note("not GNOME's idle monitor: " + problem);
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (wayland) {
        if ((source_ = WaylandIdleSource::open(lost, problem)))
            return true;
        log_.note("not the Wayland compositor: " + problem);
    }
    auto server = XSyncIdleSource::open(lost, problem);
    if (!server) {
        log_.warn("nothing tells this session's idleness: " + problem);
        return false;
    }
    if (wayland)
        log_.warn("the compositor tells no idleness; Xwayland's counter, the one left, sees only input to X11 windows");
    // Kept as a plain pointer before ownership moves to source_. It stays null with the other
    // sources, which skips the X screen saver steps.
    x11_ = server.get();
    source_ = std::move(server);
    return true;
}

void WatchSession::followHindrances()
{
    if (service_.claim()) {
        watcher_.addHindrance(service_.inhibitors());
        log_.note("keeping the inhibitors of org.freedesktop.ScreenSaver, which no one else offered");
    }
    for (BusQuery& query : desktopQueries()) {
        hindrances_.push_back(std::make_unique<BusHindrance>(
            bus_, std::move(query), [this] { watcher_.hindranceChanged(); },
            [this](const char* what) { log_.note(std::string("following ") + what); }));
        watcher_.addHindrance(*hindrances_.back());
    }
    if (x11_) {
        watcher_.addHindrance(x11_->followScreenSaver([this] { watcher_.hindranceChanged(); }));
        log_.note("following the X server's screen saver");
    }
}

// The watcher hears of the end before the bus service does. While ending, this is the step that
// leaves the loop, with the status finish() stored.
void WatchSession::showEnded(const std::string& how)
{
    watcher_.showEnded(how);
    service_.setActive(false);
    if (ending_)
        QCoreApplication::exit(status_);
}

// The first call decides the status: after a signal's finish(0), a lost session's finish(1) is
// ignored. When watcher_.stop() returns true, the exit is left to showEnded(); when it returns
// false, the loop is left here.
void WatchSession::finish(int status)
{
    if (ending_)
        return;
    ending_ = true;
    status_ = status;
    if (!watcher_.stop())
        QCoreApplication::exit(status);
}

}  // namespace tavorine
