#include "desktop/PassPacer.h"

#include <algorithm>
#include <cstdlib>

namespace tavorine {

PassPacer::PassPacer(double passesPerSecond, Clock::duration frame)
    : period_(passesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(1.0 / passesPerSecond))
                                  : Clock::duration::zero()),
      frame_(frame),
      paced_(passesPerSecond > 0)
{
}

bool PassPacer::afterPass(bool stepped)
{
    // The first pass shows the first frame at once.
    if (!paced_ || !started_)
        return true;
    due_ = stepped ? due_ + period_ : std::max(due_ + period_, frameStart_ + frame_);
    // Half a period of slack: the two durations are rounded to whole
    // nanoseconds, which must not let an eleventh pass into a frame of ten.
    return due_ >= frameStart_ + frame_ - period_ / 2;
}

PassPacer::Clock::time_point PassPacer::closeFrame(Clock::time_point now)
{
    if (!paced_)
        return now;
    if (!started_) {
        restart(now);
        return now;
    }
    // A frame that ran late is made up for by its own passes, which ran
    // back to back; the next one starts no earlier than now.
    frameStart_ = std::max(due_, now);
    due_ = frameStart_;
    return frameStart_;
}

void PassPacer::restart(Clock::time_point now)
{
    due_ = now;
    frameStart_ = now;
    started_ = true;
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
