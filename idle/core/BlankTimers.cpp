/*
 * Finds timers of the desktop that would blank or lock the screen before the show could be seen,
 * and words a warning for each. The text of gsettings, the Plasma files or the X server's timeout
 * is turned into BlankTimer values in milliseconds, which blankTimerWarnings then compares with
 * the idle time. Nothing here reads files or runs programs: callers pass in the texts. A value
 * that is zero, negative or unreadable counts as no timer, not as an error.
 */
#include "idle/core/BlankTimers.h"

#include <charconv>
#include <sstream>

#include "idle/core/Duration.h"

namespace tavorine {

namespace {

using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Accepts the text only if from_chars consumes it to its end, so "300" passes while "300s", "5.5",
// "-1" and empty text give nothing, as does a number too large for long.
std::optional<long> wholeNumber(const std::string& text)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// count units as a time; nothing for none, or past a hundred days, which
// is as good as never.
std::optional<milliseconds> timeOf(const std::optional<long>& count, seconds unit)
{
    // The limit is divided by the unit instead of the count being multiplied, so a huge count is
    // refused before the product below could overflow. In minutes the largest count let through is
    // 144000.
    if (!count || *count == 0 || *count > std::chrono::hours(24 * 100) / unit)
        return std::nullopt;
    return unit * *count;
}

}  // namespace

std::vector<std::string> blankTimerWarnings(const std::vector<BlankTimer>& timers, milliseconds idleTime)
{
    std::vector<std::string> warnings;
    for (const BlankTimer& timer : timers) {
        // A timer equal to the idle time is warned of too, with "just as" in place of "before".
        if (timer.after > idleTime)
            continue;
        warnings.push_back(timer.what + " after " + describeDuration(timer.after) + " of idleness, "
                           + (timer.after == idleTime ? "just as" : "before") + " the show would start (after "
                           + describeDuration(idleTime) + "): the show will not be seen. Give the desktop a longer time, "
                           + "or the watcher a shorter one (--after).");
    }
    return warnings;
}

std::optional<BlankTimer> gsettingsBlankTimer(const std::string& gsettingsOutput, const std::string& what, seconds unit)
{
    std::string value = trimmed(gsettingsOutput);
    for (const char* type : {"uint32 ", "int32 "}) {
        // Only a prefix at the very start is cut, and a value without one passes unchanged:
        // "uint32 300" and "300" both end as 300.
        if (value.rfind(type, 0) == 0)
            value = value.substr(std::string(type).size());
    }
    const std::optional<milliseconds> delay = timeOf(wholeNumber(value), unit);
    if (!delay)
        return std::nullopt;
    return BlankTimer{what, *delay};
}

std::vector<BlankTimer> plasmaBlankTimers(const std::string& screenLockerConfig, const std::string& powerProfilesConfig)
{
    std::vector<BlankTimer> timers;
    // The locker's defaults: it locks after 5 minutes.
    if (kdeConfigValue(screenLockerConfig, "Daemon", "Autolock").value_or("true") != "false") {
        // A missing Timeout counts as 5 minutes, but one that is present and zero or unreadable
        // adds no timer.
        const auto lockAfter = timeOf(wholeNumber(kdeConfigValue(screenLockerConfig, "Daemon", "Timeout").value_or("5")), minutes(1));
        if (lockAfter)
            timers.push_back({"Plasma locks the screen (kscreenlockerrc, Daemon, Timeout)", *lockAfter});
    }
    // Screen power saving is on where its group is present.
    if (const auto off = kdeConfigValue(powerProfilesConfig, "AC][DPMSControl", "idleTime")) {
        // This value is in seconds, unlike the locker's minutes: 600 becomes ten minutes.
        if (const auto after = timeOf(wholeNumber(*off), seconds(1)))
            timers.push_back({"Plasma switches the screen off (powermanagementprofilesrc, AC, DPMSControl)", *after});
    }
    return timers;
}

std::optional<BlankTimer> xServerBlankTimer(int timeoutSeconds)
{
    if (timeoutSeconds <= 0)
        return std::nullopt;
    return BlankTimer{"the X server blanks the screen (xset s)", seconds(timeoutSeconds)};
}

std::optional<std::string> kdeConfigValue(const std::string& text, const std::string& group, const std::string& key)
{
    // One pass over the lines, tracking whether the current group is the one asked for. The scan
    // goes on after a match, so when a key is repeated the last value wins, even if its group is
    // opened again further down.
    std::istringstream lines(text);
    std::string line;
    bool inGroup = false;
    std::optional<std::string> value;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[' && line.back() == ']') {
            // Only the outermost brackets are cut, so [AC][DPMSControl] compares as
            // "AC][DPMSControl".
            inGroup = line.substr(1, line.size() - 2) == group;
            continue;
        }
        // The first equals sign splits the line; later ones stay in the value.
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string::npos)
            continue;
        // "Key[$i]" marks an immutable key: still the key.
        std::string name = trimmed(line.substr(0, equals));
        if (const auto bracket = name.find("[$"); bracket != std::string::npos)
            name = trimmed(name.substr(0, bracket));
        if (name == key)
            value = trimmed(line.substr(equals + 1));
    }
    return value;
}

}  // namespace tavorine
