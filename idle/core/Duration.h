#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tavorine {

// How long the user must be idle before the show starts: a whole number
// with its unit, "30s", "5m" or "1h", from one second to a day.
std::optional<std::chrono::milliseconds> parseDuration(const std::string& text);

// "10 min", "30 s", "1 h 30 min", "1 min 5 s": for messages.
std::string describeDuration(std::chrono::milliseconds duration);

}  // namespace tavorine
