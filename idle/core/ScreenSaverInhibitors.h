#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "idle/core/Hindrance.h"

namespace tavorine {

// The inhibitors taken through org.freedesktop.ScreenSaver while the watcher
// keeps them. Each belongs to the bus connection that took it: only that
// caller releases it by its cookie, and all of a caller's go when it leaves
// the bus, so a player that crashes holds nothing back.
class ScreenSaverInhibitors : public Hindrance {
public:
    // The cookie of a new inhibitor, never 0 and never one still held.
    std::uint32_t inhibit(const std::string& caller, const std::string& application, const std::string& reason);
    // False when caller holds no inhibitor of that cookie.
    bool uninhibit(const std::string& caller, std::uint32_t cookie);
    // True when the caller held any.
    bool callerLeft(const std::string& caller);

    bool heldBy(const std::string& caller) const;

    Kind kind() const override { return Kind::Inhibitor; }
    bool active() const override { return !held_.empty(); }
    std::string describe() const override;

private:
    struct Inhibitor {
        std::string caller;
        std::string application;
        std::string reason;
    };

    std::map<std::uint32_t, Inhibitor> held_;
    std::uint32_t lastCookie_ = 0;
};

}  // namespace tavorine
