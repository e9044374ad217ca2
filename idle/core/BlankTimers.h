#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavorine {

// A timer of the desktop's own that blanks or locks the screen after some
// idle time. The show is never seen when one of them comes first.
struct BlankTimer {
    std::string what;  // "GNOME blanks the screen (org.gnome.desktop.session idle-delay)"
    std::chrono::milliseconds after;
};

// A warning for each timer that comes no later than the show would start.
std::vector<std::string> blankTimerWarnings(const std::vector<BlankTimer>& timers, std::chrono::milliseconds idleTime);

// A desktop's idle delay as `gsettings get SCHEMA KEY` prints it ("uint32
// 300", or "5" in minutes for MATE); nothing when it is 0 (never) or
// unreadable.
std::optional<BlankTimer> gsettingsBlankTimer(const std::string& gsettingsOutput, const std::string& what,
                                              std::chrono::seconds unit);

// Plasma's screen locker (kscreenlockerrc) and screen power saving
// (powermanagementprofilesrc), from the files' texts; a missing file is an
// empty text.
std::vector<BlankTimer> plasmaBlankTimers(const std::string& screenLockerConfig, const std::string& powerProfilesConfig);

// The X server's own screen saver, from its timeout in seconds; 0 is off.
std::optional<BlankTimer> xServerBlankTimer(int timeoutSeconds);

// The value of key in group of a KDE configuration file: the group as its
// header names it ("Daemon", or "AC][DPMSControl" for [AC][DPMSControl]);
// nothing when absent.
std::optional<std::string> kdeConfigValue(const std::string& text, const std::string& group, const std::string& key);

}  // namespace tavorine
