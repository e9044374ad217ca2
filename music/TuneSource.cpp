/*
 * Supplies the sound output with samples, one period at a time, from a kept sound, a live
 * synthesizer or silence. Starting and stopping only leave a request and raise its number; the
 * output's thread compares numbers before each period and does the switching itself, so kept_,
 * live_ and keeping_ are used on that thread alone. A tune played live is recorded along the way
 * if it is short enough, and its recording is completed once the tune has ended.
 */
#include "music/TuneSource.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "music/LiveTune.h"
#include "music/SoundKeeper.h"

namespace tavorine {

TuneSource::TuneSource(fluid_settings_t* settings, std::string soundFont, SoundKeeper* keeper)
    : settings_(settings), soundFont_(std::move(soundFont)), keeper_(keeper), period_(std::size_t(kPeriodFrames) * 2)
{
}

TuneSource::~TuneSource() = default;

void TuneSource::start(std::shared_ptr<const Tune> tune)
{
    const std::lock_guard guard(requestMutex_);
    requested_ = std::move(tune);
    // Raised under the lock together with the request, so that takeRequest gets a tune and a
    // number that belong together. Of two starts within one period, only the second is played.
    wanted_.store(++started_, std::memory_order_release);
}

void TuneSource::stop()
{
    const std::lock_guard guard(requestMutex_);
    requested_.reset();
    wanted_.store(++started_, std::memory_order_release);
}

void TuneSource::quit()
{
    // Set before stop() raises the number: the output's thread, on seeing the new number, then
    // sees this too and does not spend time rendering a tail.
    quitting_.store(true, std::memory_order_relaxed);
    stop();
}

bool TuneSource::ended() const
{
    // The end of an earlier tune carries an older number, so it is not taken for the end of the
    // latest request.
    return ended_.load(std::memory_order_acquire) == started_;
}

std::string TuneSource::synthesisProblem() const
{
    const std::lock_guard guard(requestMutex_);
    return synthesisProblem_;
}

void TuneSource::fill(std::int16_t* out, int frames)
{
    while (frames > 0) {
        // A whole period asked for goes straight where it is wanted.
        if (periodAt_ == kPeriodFrames && frames >= kPeriodFrames) {
            nextPeriod(out);
            out += std::size_t(kPeriodFrames) * 2;
            frames -= kPeriodFrames;
            continue;
        }
        // periodAt_ equal to kPeriodFrames means the buffer is used up. A request of kPeriodFrames
        // + 10 then renders one period straight to the output and a second into the buffer, of
        // which 10 frames are copied; the next call goes on from frame 10.
        if (periodAt_ == kPeriodFrames) {
            nextPeriod(period_.data());
            periodAt_ = 0;
        }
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
        if (periodAt_ == kPeriodFrames) {
            nextPeriod(period_.data());
            periodAt_ = 0;
        }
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

void TuneSource::nextPeriod(std::int16_t* into)
{
    if (wanted_.load(std::memory_order_acquire) != current_)
        takeRequest();
    if (kept_)
        playKept(into);
    else if (live_)
        playLive(into);
    else
        std::fill(into, into + std::size_t(kPeriodFrames) * 2, std::int16_t{0});
}

void TuneSource::playKept(std::int16_t* into)
{
    if (!kept_->read(into, kPeriodFrames)) {
        // Damaged after all: the rest is silence, and the next play renders
        // the tune anew.
        keeper_->forget(key_);
        kept_.reset();
        ended_.store(current_, std::memory_order_release);
        return;
    }
    const KeptSoundHeader& header = kept_->header();
    // The end is reported at endFrame, while the dying notes play on up to header.frames.
    if (kept_->position() >= header.endFrame)
        ended_.store(current_, std::memory_order_release);
    if (kept_->position() >= header.frames)
        kept_.reset();
}

void TuneSource::playLive(std::int16_t* into)
{
    live_->render(into, kPeriodFrames);
    if (keeping_ && !keeping_->append(into, kPeriodFrames))
        keeping_.reset();
    // A frame is 4 bytes, so recording stops beyond 16,777,216 frames, about 380 seconds at 44100
    // Hz, however short the tune was expected to be.
    if (keeping_ && keeping_->frames() * 4 > SoundKeeper::kLargestSound)
        keeping_.reset();
    if (live_->ended() && ended_.load(std::memory_order_relaxed) != current_) {
        // Counted after this period was appended, so the end lies on a period boundary.
        endFrame_ = keeping_ ? keeping_->frames() : 0;
        ended_.store(current_, std::memory_order_release);
    }
    // Once its sound has died away, its synthesizer has nothing more to do.
    if (live_->finished())
        finishKeeping();
}

// A first play that has reached its end is kept whole: what is left of its
// dying notes is rendered now, faster than it would be heard.
void TuneSource::finishKeeping()
{
    // A tune cut off before its last event skips this, and its recording is dropped unfinished.
    if (keeping_ && live_->ended() && !quitting_.load(std::memory_order_relaxed)) {
        std::vector<std::int16_t> tail(std::size_t(kPeriodFrames) * 2);
        while (keeping_ && !live_->finished()) {
            live_->render(tail.data(), kPeriodFrames);
            if (!keeping_->append(tail.data(), kPeriodFrames))
                keeping_.reset();
        }
        // A new file may have pushed the folder over its budget.
        if (keeping_ && keeping_->finish(endFrame_))
            keeper_->prune();
    }
    keeping_.reset();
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
    // Done before the lookup below, so that a tune started again during its own dying notes can be
    // found kept.
    if (live_)
        finishKeeping();
    kept_.reset();
    if (!tune)
        return;
    const bool keeps = keeper_ && keeper_->usable();
    if (keeps) {
        key_ = keeper_->keyOf(tune->bytes);
        kept_ = keeper_->find(key_);
        if (kept_)
            return;
    }
    // Reads the length before the tune is moved away. At 44100 Hz, 300 seconds come to 52,920,000
    // bytes, under the limit of 67,108,864; 400 seconds come to 70,560,000 and are not recorded.
    const bool small = keeps && tune->seconds * keeper_->sampleRate() * 4 < double(SoundKeeper::kLargestSound);
    LiveTune::Start started = LiveTune::start(settings_, soundFont_, std::move(tune), wanted_, current_);
    live_ = std::move(started.tune);
    if (!live_) {
        if (!started.synthesisProblem.empty()) {
            const std::lock_guard guard(requestMutex_);
            synthesisProblem_ = std::move(started.synthesisProblem);
        }
        // A tune that could not start counts as ended at once, or whoever waits for ended() would
        // wait on.
        ended_.store(current_, std::memory_order_release);
        return;
    }
    if (small)
        keeping_ = keeper_->keep(key_);
}

}  // namespace tavorine
