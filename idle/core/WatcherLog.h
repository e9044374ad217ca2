#pragma once

#include <string>

namespace tavorine {

// Where the watcher says what it does: notes only with --verbose, warnings
// always.
class WatcherLog {
public:
    virtual ~WatcherLog() = default;
    virtual void note(const std::string& text) = 0;
    virtual void warn(const std::string& text) = 0;
};

}  // namespace tavorine
