#include "desktop/SystemClock.h"

#include <ctime>

namespace tavorine {

namespace {

std::tm now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

}  // namespace

int SystemClock::hour()
{
    return now().tm_hour;
}

int SystemClock::minute()
{
    return now().tm_min;
}

int SystemClock::second()
{
    // A leap second reads as 60; the clock sums stay in 0 to 141.
    const int second = now().tm_sec;
    return second > 59 ? 59 : second;
}

}  // namespace tavorine
