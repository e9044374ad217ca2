#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavorine {

// What one start of the watcher is asked to do.
struct WatcherInvocation {
    enum class Kind {
        Watch,    // watch for idleness and start the show
        Enable,   // --enable: write the user's autostart entry
        Disable,  // --disable: remove it
        Help,
        Version,
        Refused,  // problem says why
    };

    Kind kind = Kind::Watch;
    std::optional<std::chrono::milliseconds> after;  // --after, when given
    bool verbose = false;
    std::string problem;
};

// arguments are argv without the program name.
WatcherInvocation parseWatcherInvocation(const std::vector<std::string>& arguments);

// The idle time to use: --after, else the settings file's value, else ten
// minutes. A setting that is no duration is told in warning and passed over.
std::chrono::milliseconds chooseIdleTime(const WatcherInvocation& invocation, const std::string& setting,
                                         std::string& warning);

// What --help and --version print.
std::string watcherUsageText();
std::string watcherVersionText();

}  // namespace tavorine
