#pragma once

#include <ctime>

#include "show/Clock.h"

namespace tavorine {

// Local time of day from the system clock. A reading costs a look at the
// clock; the conversion to local time is redone only when the second has
// changed since the last one.
class SystemClock : public Clock {
public:
    int hour() override;
    int minute() override;
    int second() override;
    std::chrono::nanoseconds untilNextSecond() override;

private:
    const std::tm& now();

    std::time_t converted_ = -1;
    std::tm local_{};
};

}  // namespace tavorine
