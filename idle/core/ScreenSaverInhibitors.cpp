/*
 * Keeps the inhibitors in a map from cookie to holder, and the hindrance is active while that map
 * has entries. inhibit hands out the cookie that uninhibit later needs, together with the same
 * caller.
 */
#include "idle/core/ScreenSaverInhibitors.h"

#include <algorithm>

namespace tavorine {

std::uint32_t ScreenSaverInhibitors::inhibit(const std::string& caller, const std::string& application,
                                             const std::string& reason)
{
    // The counter may wrap around to 0 after the largest 32-bit value, so 0 and cookies still held
    // are skipped.
    do
        ++lastCookie_;
    while (lastCookie_ == 0 || held_.count(lastCookie_));
    held_[lastCookie_] = {caller, application, reason};
    return lastCookie_;
}

bool ScreenSaverInhibitors::uninhibit(const std::string& caller, std::uint32_t cookie)
{
    const auto found = held_.find(cookie);
    // A cookie held by another caller is treated like an unknown one, and its inhibitor stays.
    if (found == held_.end() || found->second.caller != caller)
        return false;
    held_.erase(found);
    return true;
}

bool ScreenSaverInhibitors::callerLeft(const std::string& caller)
{
    return std::erase_if(held_, [&caller](const auto& entry) { return entry.second.caller == caller; }) > 0;
}

bool ScreenSaverInhibitors::heldBy(const std::string& caller) const
{
    return std::any_of(held_.begin(), held_.end(), [&caller](const auto& entry) { return entry.second.caller == caller; });
}

std::string ScreenSaverInhibitors::describe() const
{
    std::string text = "org.freedesktop.ScreenSaver:";
    // The map's first cookie marks the first entry, which gets a space instead of a comma.
    for (const auto& [cookie, inhibitor] : held_)
        text += (cookie == held_.begin()->first ? " " : ", ") + inhibitor.application + " (" + inhibitor.reason + ")";
    return text;
}

}  // namespace tavorine
