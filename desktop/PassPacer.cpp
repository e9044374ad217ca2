#include "desktop/PassPacer.h"

#include <cstdlib>
#include <string>

namespace tavorine {

PassPacer::PassPacer(double passesPerSecond, Clock::duration frame)
    : period_(passesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(1.0 / passesPerSecond))
                                  : Clock::duration::zero()),
      frame_(frame),
      paced_(passesPerSecond > 0)
{
}

PassPacer::Clock::time_point PassPacer::nextPass(Clock::time_point now, bool sceneChanged)
{
    if (!paced_)
        return now;
    if (!sceneChanged) {
        slot_ = now + frame_;
        return slot_;
    }
    slot_ += period_;
    // A late pass is made up for, but never by more than a frame's worth of
    // passes in a burst.
    if (slot_ < now - frame_)
        slot_ = now;
    return slot_;
}

double PassPacer::rateFromEnvironment()
{
    const char* text = std::getenv("TAVORINE_PASS_RATE");
    if (!text || !*text)
        return kDefaultPassesPerSecond;
    char* end = nullptr;
    const double rate = std::strtod(text, &end);
    if (*end != '\0' || rate < 0)
        return kDefaultPassesPerSecond;
    return rate;
}

}  // namespace tavorine
