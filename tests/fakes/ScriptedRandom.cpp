/*
 * Hands out queued draws first, in order, and falls back on a seeded generator once the queue is
 * empty; both kinds are counted and logged alike.
 */
#include "fakes/ScriptedRandom.h"

#include <stdexcept>

namespace tavorine::fakes {

ScriptedRandom::ScriptedRandom(Transcript& transcript, std::uint32_t seed)
    : transcript_(transcript), generator_(seed)
{
}

void ScriptedRandom::queue(std::initializer_list<double> draws)
{
    for (const double draw : draws)
        queue(draw);
}

void ScriptedRandom::queue(double draw)
{
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(draw >= 0.0 && draw < 1.0))
        throw std::out_of_range("ScriptedRandom::queue: a draw lies in [0, 1)");
    queue_.push_back(draw);
}

void ScriptedRandom::reseed()
{
    // Only recorded: the queue and the generator stay as they are, so later draws do not change.
    ++reseeds_;
    transcript_.add("reseed");
}

double ScriptedRandom::draw()
{
    ++draws_;
    double value;
    if (queue_.empty()) {
        // Queued draws leave the generator where it was, so its own sequence depends on the seed
        // alone.
        value = uniform_(generator_);
    } else {
        value = queue_.front();
        queue_.pop_front();
    }
    transcript_.add("draw " + Transcript::number(value));
    return value;
}

}  // namespace tavorine::fakes
