#include "desktop/SeededRandom.h"

#include <chrono>

namespace tavorine {

SeededRandom::SeededRandom()
{
    reseed();
}

void SeededRandom::reseed()
{
    // Mixing the old state in, and a clock finer than seconds, keeps two
    // re-seeds within one second from repeating their draws.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const std::uint64_t state = engine_();
    std::seed_seq seed{static_cast<std::uint32_t>(state), static_cast<std::uint32_t>(state >> 32),
                       static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    engine_.seed(seed);
}

double SeededRandom::draw()
{
    // 53 random bits scaled by 2^-53: never 1.0, which the usual
    // distributions can round up to.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace tavorine
