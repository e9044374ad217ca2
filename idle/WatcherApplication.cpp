/*
 * Parses the command line, carries out what it asks for and returns the exit status. Help, version
 * and a refused command line are answered before a QCoreApplication exists; enabling, disabling
 * and watching come after it. For a watch, the display is found first because it names the lock;
 * then the lock is tried, the idle time chosen and the session run until its loop ends.
 */
#include "idle/WatcherApplication.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/IniFile.h"
#include "desktop/SettingsFile.h"
#include "idle/Autostart.h"
#include "idle/StderrLog.h"
#include "idle/WatchSession.h"
#include "idle/WatcherLock.h"
#include "idle/core/IdleSettingKeys.h"
#include "idle/core/WatcherInvocation.h"

namespace tavorine {

namespace {

using Kind = WatcherInvocation::Kind;

// The settings file's [Idle] After, read as the show reads its own section.
std::string idleTimeSetting(WatcherLog& log)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/Tavorine/Tavorine.ini");
    std::string problem;
    const auto text = SettingsFile::read(path, problem);
    // An unreadable file is a warning, not the end: the empty string returned is also what a
    // missing key gives, so chooseIdleTime() sees the two alike.
    if (!text) {
        log.warn("cannot read the settings file " + path.toStdString() + ": " + problem);
        return std::string();
    }
    const IniFile::Values values = IniFile::read(*text, kIdleSection);
    const auto found = values.find(kIdleAfterKey);
    return found == values.end() ? std::string() : found->second;
}

// The session's display, which names the watcher's lock.
QString sessionDisplay()
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    // The prefix keeps the two kinds of name apart: WAYLAND_DISPLAY=wayland-0 gives
    // wayland-wayland-0, while DISPLAY=:0 stays :0. Wayland wins when both are set, as is usual
    // with Xwayland.
    return wayland.isEmpty() ? qEnvironmentVariable("DISPLAY") : QStringLiteral("wayland-") + wayland;
}

int watch(const WatcherInvocation& invocation)
{
    StderrLog log(invocation.verbose);
    const QString display = sessionDisplay();
    if (display.isEmpty()) {
        log.warn("no desktop session to watch: neither WAYLAND_DISPLAY nor DISPLAY is set");
        return 1;
    }
    // Lives until watch() returns, so a lock once taken is held through the whole of run() below.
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
    // The settings file is read whatever the invocation holds, so a warning about it can appear in
    // any watch that gets this far.
    const auto idleTime = chooseIdleTime(invocation, idleTimeSetting(log), warning);
    if (!warning.empty())
        log.warn(warning);

    return WatchSession(log, idleTime).run();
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
