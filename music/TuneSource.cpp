#include "music/TuneSource.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "music/LiveTune.h"

namespace tavorine {

TuneSource::TuneSource(fluid_settings_t* settings, std::string soundFont)
    : settings_(settings), soundFont_(std::move(soundFont)), period_(std::size_t(kPeriodFrames) * 2)
{
}

TuneSource::~TuneSource() = default;

void TuneSource::start(std::shared_ptr<const Tune> tune)
{
    const std::lock_guard guard(requestMutex_);
    requested_ = std::move(tune);
    wanted_.store(++started_, std::memory_order_release);
}

void TuneSource::stop()
{
    const std::lock_guard guard(requestMutex_);
    requested_.reset();
    wanted_.store(++started_, std::memory_order_release);
}

bool TuneSource::ended() const
{
    return ended_.load(std::memory_order_acquire) == started_;
}

void TuneSource::fill(std::int16_t* out, int frames)
{
    while (frames > 0) {
        if (periodAt_ == kPeriodFrames)
            nextPeriod();
        const int n = std::min(frames, kPeriodFrames - periodAt_);
        std::memcpy(out, period_.data() + std::size_t(periodAt_) * 2, std::size_t(n) * 2 * sizeof(std::int16_t));
        out += std::size_t(n) * 2;
        periodAt_ += n;
        frames -= n;
    }
}

void TuneSource::fill(float* left, float* right, int frames)
{
    while (frames > 0) {
        if (periodAt_ == kPeriodFrames)
            nextPeriod();
        const int n = std::min(frames, kPeriodFrames - periodAt_);
        const std::int16_t* in = period_.data() + std::size_t(periodAt_) * 2;
        for (int i = 0; i < n; ++i) {
            *left++ = float(in[2 * i]) / 32768.0f;
            *right++ = float(in[2 * i + 1]) / 32768.0f;
        }
        periodAt_ += n;
        frames -= n;
    }
}

void TuneSource::nextPeriod()
{
    if (wanted_.load(std::memory_order_acquire) != current_)
        takeRequest();
    periodAt_ = 0;
    if (!live_) {
        std::fill(period_.begin(), period_.end(), std::int16_t{0});
        return;
    }
    live_->render(period_.data(), kPeriodFrames);
    if (live_->ended())
        ended_.store(current_, std::memory_order_release);
    // Once its sound has died away, its synthesizer has nothing more to do.
    if (live_->finished())
        live_.reset();
}

void TuneSource::takeRequest()
{
    std::shared_ptr<const Tune> tune;
    {
        const std::lock_guard guard(requestMutex_);
        tune = std::move(requested_);
        current_ = wanted_.load(std::memory_order_relaxed);
    }
    live_.reset();
    if (!tune)
        return;
    live_ = LiveTune::start(settings_, soundFont_, std::move(tune), wanted_, current_);
    if (!live_)
        ended_.store(current_, std::memory_order_release);
}

}  // namespace tavorine
