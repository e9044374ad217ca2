#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>

#include "fakes/Transcript.h"
#include "show/RandomSource.h"

namespace tavorine::fakes {

// Hands out the draws a test queued, in order, each as "draw 0.25" in the
// transcript; with the queue empty it draws from a fixed-seed generator, so a
// long run is the same on every machine. Re-seeds are written as "reseed" and
// change nothing else.
class ScriptedRandom : public RandomSource {
public:
    static constexpr std::uint32_t kDefaultSeed = 20261220;

    explicit ScriptedRandom(Transcript& transcript, std::uint32_t seed = kDefaultSeed);

    // Each draw must lie in [0, 1), as from a real source.
    void queue(std::initializer_list<double> draws);
    void queue(double draw);
    std::size_t queued() const { return queue_.size(); }

    int reseeds() const { return reseeds_; }
    long draws() const { return draws_; }

    void reseed() override;
    double draw() override;

private:
    Transcript& transcript_;
    std::deque<double> queue_;
    std::mt19937 generator_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
    int reseeds_ = 0;
    long draws_ = 0;
};

}  // namespace tavorine::fakes
