#include "idle/WatcherApplication.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "desktop/IniFile.h"
#include "idle/Autostart.h"
#include "idle/BusHindrance.h"
#include "idle/DesktopBlankTimers.h"
#include "idle/MutterIdleSource.h"
#include "idle/QtWaitTimer.h"
#include "idle/ScreenSaverService.h"
#include "idle/ShowProcess.h"
#include "idle/StderrLog.h"
#include "idle/TerminationPipe.h"
#include "idle/WatcherLock.h"
#include "idle/WaylandIdleSource.h"
#include "idle/XSyncIdleSource.h"
#include "idle/core/Duration.h"
#include "idle/core/IdleSettingKeys.h"
#include "idle/core/IdleWatcher.h"
#include "idle/core/WatcherInvocation.h"
#include "package/RegularFile.h"

namespace tavorine {

namespace {

using Kind = WatcherInvocation::Kind;

// The settings file's [Idle] After, read as the show reads its own section.
std::string idleTimeSetting(WatcherLog& log)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/Tavorine/Tavorine.ini");
    std::string problem;
    const auto text = readRegularFile(QFile::encodeName(path).toStdString(), 1 << 20, &problem);
    if (!text) {
        if (QFile::exists(path))
            log.warn("cannot read the settings file " + path.toStdString() + ": " + problem);
        return std::string();
    }
    const IniFile::Values values = IniFile::read(QByteArray::fromStdString(*text), kIdleSection);
    const auto found = values.find(kIdleAfterKey);
    return found == values.end() ? std::string() : found->second;
}

// The session's display, which names the watcher's lock.
QString sessionDisplay()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    return wayland.isEmpty() ? qEnvironmentVariable("DISPLAY") : QStringLiteral("wayland-") + wayland;
}

// The first source the session offers: GNOME's monitor, which sees all of
// GNOME's input on X11 and Wayland; the compositor's protocol; the X
// server's counter, which under Wayland sees only what X11 windows get.
std::unique_ptr<IdleSource> chooseSource(QDBusConnection bus, const std::function<void()>& lost, WatcherLog& log,
                                         XSyncIdleSource*& x11)
{
    std::string problem;
    if (auto mutter = MutterIdleSource::open(bus, lost, problem))
        return mutter;
    log.note("not GNOME's idle monitor: " + problem);
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (wayland) {
        if (auto compositor = WaylandIdleSource::open(lost, problem))
            return compositor;
        log.note("not the Wayland compositor: " + problem);
    }
    auto server = XSyncIdleSource::open(lost, problem);
    if (!server) {
        log.warn("nothing tells this session's idleness: " + problem);
        return nullptr;
    }
    if (wayland)
        log.warn("the compositor tells no idleness; Xwayland's counter, the one left, sees only input to X11 windows");
    x11 = server.get();
    return server;
}

QString showProgram()
{
    const QString chosen = qEnvironmentVariable("TAVORINE_IDLE_SHOW");
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/tavorine") : chosen;
}

int watch(const WatcherInvocation& invocation)
{
    StderrLog log(invocation.verbose);
    const QString display = sessionDisplay();
    if (display.isEmpty()) {
        log.warn("no desktop session to watch: neither WAYLAND_DISPLAY nor DISPLAY is set");
        return 1;
    }
    WatcherLock lock;
    switch (lock.take(display)) {
    case WatcherLock::Result::HeldElsewhere:
        log.warn("another tavorine-idle already watches this session (" + lock.path().toStdString() + "); this one ends");
        return 0;
    case WatcherLock::Result::Unavailable:
        log.warn("cannot take " + lock.path().toStdString() + ": running without the check for another watcher");
        break;
    case WatcherLock::Result::Taken:
        break;
    }
    std::string warning;
    const auto idleTime = chooseIdleTime(invocation, idleTimeSetting(log), warning);
    if (!warning.empty())
        log.warn(warning);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        log.warn("no session bus: no inhibitor can hold the show back");

    std::unique_ptr<ScreenSaverService> service;
    std::unique_ptr<IdleWatcher> watcher;
    int status = 0;
    bool ending = false;
    // The show, if one runs, is ended first; its end then ends the loop.
    const auto finish = [&](int code) {
        if (ending)
            return;
        ending = true;
        status = code;
        if (!watcher->stop())
            QCoreApplication::exit(code);
    };
    XSyncIdleSource* x11 = nullptr;
    const std::unique_ptr<IdleSource> source = chooseSource(bus, [&] {
        log.warn("the desktop session has ended");
        finish(1);
    }, log, x11);
    if (!source)
        return 1;

    ShowProcess show(showProgram(), {[&] { service->setActive(true); }, [&](const std::string& how) {
                                         watcher->showEnded(how);
                                         service->setActive(false);
                                         if (ending)
                                             QCoreApplication::exit(status);
                                     }});
    QtWaitTimer timer([&] { watcher->waitOver(); });
    watcher = std::make_unique<IdleWatcher>(show, timer, log, idleTime);

    service = std::make_unique<ScreenSaverService>(bus, ScreenSaverService::Events{
        [&] { watcher->hindranceChanged(); }, [&] { watcher->simulatedActivity(); },
        [&] { log.note("another program took org.freedesktop.ScreenSaver; its inhibitors are now the desktop's"); }});
    if (service->claim()) {
        watcher->addHindrance(service->inhibitors());
        log.note("keeping the inhibitors of org.freedesktop.ScreenSaver, which no one else offered");
    }
    std::vector<std::unique_ptr<BusHindrance>> hindrances;
    for (BusQuery& query : desktopQueries()) {
        hindrances.push_back(std::make_unique<BusHindrance>(
            bus, std::move(query), [&] { watcher->hindranceChanged(); },
            [&](const char* what) { log.note(std::string("following ") + what); }));
        watcher->addHindrance(*hindrances.back());
    }

    if (x11) {
        watcher->addHindrance(x11->followScreenSaver([&] { watcher->hindranceChanged(); }));
        log.note("following the X server's screen saver");
    }
    if (log.verbose()) {
        for (const std::string& line : blankTimerWarnings(desktopBlankTimers(x11 ? x11->screenSaverTimeout() : -1), idleTime))
            log.note(line);
    }
    std::string problem;
    if (!source->watch(idleTime, *watcher, problem)) {
        log.warn(problem);
        return 1;
    }
    log.note("watching for " + describeDuration(idleTime) + " of idleness with " + source->name() + "; the show is "
             + show.program().toStdString() + " /s");

    const TerminationPipe terminations([&] { finish(0); });
    return QCoreApplication::exec();
}

}  // namespace

int runWatcher(int argc, char** argv)
{
    const WatcherInvocation invocation = parseWatcherInvocation(std::vector<std::string>(argv + 1, argv + argc));
    switch (invocation.kind) {
    case Kind::Help:
        std::fputs(watcherUsageText().c_str(), stdout);
        return 0;
    case Kind::Version:
        std::fputs(watcherVersionText().c_str(), stdout);
        return 0;
    case Kind::Refused:
        std::fprintf(stderr, "tavorine-idle: %s\n", invocation.problem.c_str());
        return 2;
    case Kind::Enable:
    case Kind::Disable:
    case Kind::Watch:
        break;
    }
    QCoreApplication application(argc, argv);
    if (invocation.kind == Kind::Enable)
        return enableAutostart(QCoreApplication::applicationFilePath());
    if (invocation.kind == Kind::Disable)
        return disableAutostart();
    return watch(invocation);
}

}  // namespace tavorine
