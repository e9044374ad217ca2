#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>

#include "show/Clock.h"

namespace tavorine::fakes {

// A time of day that moves only when told to. Starts at 12:34:56.000.
class FakeClock : public Clock {
public:
    // A sixth of a nanosecond: a 1/600 s pass, a millisecond and a nanosecond
    // are all whole numbers of it, so passes add up to whole seconds exactly.
    using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 6'000'000'000>>;

    FakeClock();

    void set(int hour, int minute, int second, std::chrono::milliseconds fraction = {});
    // Forward only; past midnight the day starts again at 0:00:00.
    void advance(Duration by);
    Duration timeOfDay() const { return now_; }

    int hour() override;
    int minute() override;
    int second() override;
    std::chrono::nanoseconds untilNextSecond() override;

private:
    Duration now_{};
};

}  // namespace tavorine::fakes
