#include "desktop/SystemClock.h"

namespace tavorine {

namespace {

using std::chrono::system_clock;

system_clock::duration sinceEpoch()
{
    return system_clock::now().time_since_epoch();
}

}  // namespace

const std::tm& SystemClock::now()
{
    const auto second = static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(sinceEpoch()).count());
    if (second != converted_) {
        localtime_r(&second, &local_);
        converted_ = second;
    }
    return local_;
}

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

std::chrono::nanoseconds SystemClock::untilNextSecond()
{
    // Read from the same clock as the fields, so a wait this long ends in
    // the next second of theirs.
    const auto since = sinceEpoch();
    const auto next = std::chrono::floor<std::chrono::seconds>(since) + std::chrono::seconds(1);
    return std::chrono::ceil<std::chrono::nanoseconds>(next - since);
}

}  // namespace tavorine
