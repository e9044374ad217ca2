#pragma once

#include <string>

namespace tavorine {

// Runs the show program, one at a time.
class ShowRunner {
public:
    virtual ~ShowRunner() = default;
    // Starts the show; false, with problem set, when it could not start.
    // The watcher hears of its end through IdleWatcher::showEnded().
    virtual bool start(std::string& problem) = 0;
    // Asks the running show to end (it ends within two seconds, or is made to).
    virtual void stop() = 0;
};

}  // namespace tavorine
