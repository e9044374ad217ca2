#pragma once

namespace tavorine {

// Local wall-clock time. Each call is a reading of its own.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int hour() = 0;    // 0 to 23
    virtual int minute() = 0;  // 0 to 59
    virtual int second() = 0;  // 0 to 59
};

}  // namespace tavorine
