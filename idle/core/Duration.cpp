/*
 * Converts between the short times users type and milliseconds, and words times for messages.
 * parseDuration is strict and gives nothing for text it doesn't fully understand, while
 * describeDuration accepts whatever duration it is handed.
 */
#include "idle/core/Duration.h"

#include <charconv>

namespace tavorine {

namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

std::optional<milliseconds> unitOf(char letter)
{
    switch (letter) {
    case 's':
        return seconds(1);
    case 'm':
        return minutes(1);
    case 'h':
        return hours(1);
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<milliseconds> parseDuration(const std::string& text)
{
    if (text.size() < 2)
        return std::nullopt;
    const std::optional<milliseconds> unit = unitOf(text.back());
    // The number must end exactly at the unit letter. "5m" does, but "1.5h" stops at the dot and
    // is refused, and so is "-5s", since an unsigned count takes no sign.
    const char* last = text.data() + text.size() - 1;
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), last, count);
    if (!unit || error != std::errc() || end != last)
        return std::nullopt;
    // A count too large for a day is refused before it can overflow.
    if (count == 0 || count > hours(24) / *unit)
        return std::nullopt;
    return *unit * count;
}

std::string describeDuration(milliseconds duration)
{
    const auto total = std::chrono::duration_cast<seconds>(duration).count();
    std::string text;
    const auto add = [&text](long long amount, const char* unit) {
        if (amount == 0)
            return;
        if (!text.empty())
            text += ' ';
        text += std::to_string(amount) + ' ' + unit;
    };
    // Zero parts are left out: 3605 s gives "1 h 5 s".
    add(total / 3600, "h");
    add(total / 60 % 60, "min");
    add(total % 60, "s");
    // Under a second all three parts are zero, so the milliseconds are told instead.
    return text.empty() ? std::to_string(duration.count()) + " ms" : text;
}

}  // namespace tavorine
