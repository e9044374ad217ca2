/*
 * Draws come from a 64-bit Mersenne Twister, seeded at construction and again on request.
 */
#pragma once

#include <cstdint>
#include <random>

#include "show/RandomSource.h"

namespace tavorine {

class SeededRandom : public RandomSource {
public:
    SeededRandom();
    void reseed() override;
    double draw() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace tavorine
