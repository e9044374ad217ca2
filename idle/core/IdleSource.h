#pragma once

#include <chrono>
#include <string>

namespace tavorine {

// Told by an idle source as the user comes and goes.
class IdleListener {
public:
    virtual ~IdleListener() = default;
    // The user has been idle for the time watched for (also when the source
    // finds the user already that long idle as it starts).
    virtual void userIdle() = 0;
    // The first input after userIdle().
    virtual void userActive() = 0;
};

// Where the desktop says how long the user has been idle. A source waits on
// the desktop's own notifications: it never polls, so waiting costs nothing.
class IdleSource {
public:
    virtual ~IdleSource() = default;

    // What the source is, for --verbose.
    virtual std::string name() const = 0;

    // Starts telling listener of each idle period of at least `after`, for
    // as long as the source lives. False, with problem set, when the desktop
    // refuses.
    virtual bool watch(std::chrono::milliseconds after, IdleListener& listener, std::string& problem) = 0;
};

}  // namespace tavorine
