#pragma once

#include <cstdint>
#include <vector>

namespace tavorine {

// A tune read and checked by the device, as the sound output plays it.
struct Tune {
    std::vector<unsigned char> bytes;
    // The player's tick of its last event: the tune has ended once the
    // player is past it.
    std::uint64_t lastTick = 0;
    double seconds = 0.0;
};

}  // namespace tavorine
