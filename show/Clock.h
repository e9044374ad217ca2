#pragma once

#include <chrono>

namespace tavorine {

// Local wall-clock time. Each call is a reading of its own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int hour() = 0;    // 0 to 23
    virtual int minute() = 0;  // 0 to 59
    virtual int second() = 0;  // 0 to 59
    // How long from now until second() next reads differently: more than
    // zero and at most a second, rounded up, so that a wait this long never
    // ends before the tick.
    virtual std::chrono::nanoseconds untilNextSecond() = 0;
};

}  // namespace tavorine
