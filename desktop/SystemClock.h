#pragma once

#include "show/Clock.h"

namespace tavorine {

// Local time of day from the system clock.
class SystemClock : public Clock {
public:
    int hour() override;
    int minute() override;
    int second() override;
};

}  // namespace tavorine
