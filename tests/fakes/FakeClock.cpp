/*
 * Holds the time of day as one count since midnight, which set() replaces and advance() moves on,
 * and works out hour, minute, second and the wait for the next second from it on each call; both
 * writers keep it below 24 hours.
 */
#include "fakes/FakeClock.h"

#include <stdexcept>

namespace tavorine::fakes {

namespace {

constexpr FakeClock::Duration kDay = std::chrono::hours(24);

}  // namespace

FakeClock::FakeClock()
{
    set(12, 34, 56);
}

void FakeClock::set(int hour, int minute, int second, std::chrono::milliseconds fraction)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || fraction < std::chrono::milliseconds(0) || fraction >= std::chrono::seconds(1))
        throw std::out_of_range("FakeClock::set: not a time of day");
    now_ = std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second) + fraction;
}

void FakeClock::advance(Duration by)
{
    if (by < Duration::zero())
        throw std::invalid_argument("FakeClock::advance: time runs forward only");
    // Two seconds added to 23:59:59 make 24:00:01, and the remainder turns that into 0:00:01.
    now_ = (now_ + by) % kDay;
}

int FakeClock::hour()
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(now_).count());
}

int FakeClock::minute()
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(now_).count() % 60);
}

int FakeClock::second()
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(now_).count() % 60);
}

std::chrono::nanoseconds FakeClock::untilNextSecond()
{
    const Duration intoSecond = now_ % std::chrono::seconds(1);
    // Rounded up, so that a wait of this length reaches the next second: 1/600 s into a second
    // leaves 998,333,333.33 ns, given as 998,333,334. Exactly on a second the result is a full
    // second, not zero.
    return std::chrono::ceil<std::chrono::nanoseconds>(std::chrono::seconds(1) - intoSecond);
}

}  // namespace tavorine::fakes
