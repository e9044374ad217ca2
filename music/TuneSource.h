#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fluidsynth/types.h>

#include "music/KeptSound.h"
#include "music/Tune.h"

namespace tavorine {

class KeptSoundReader;
class KeptSoundWriter;
class LiveTune;
class SoundKeeper;

// What the sound output plays: the tune the device started last, or
// silence. The show's thread asks for a tune or for silence and is never
// held up by the sound: all the work, from setting up a tune to freeing it,
// is done on the output's thread, a period at a time.
//
// With a keeper, a tune heard before is played from the sound kept at its
// first play instead of being synthesized again; a tune's first play keeps
// its sound once it is whole, from the start to where its last notes have
// died away.
class TuneSource {
public:
    // The sound is made in periods of this many frames, whatever the
    // output asks for at a time.
    static constexpr int kPeriodFrames = 4096;

    // New synthesizers are made from `settings` and `soundFont`; `settings`
    // and `keeper`, if any, must outlive the source.
    TuneSource(fluid_settings_t* settings, std::string soundFont, SoundKeeper* keeper = nullptr);
    // The output must be gone.
    ~TuneSource();

    TuneSource(const TuneSource&) = delete;
    TuneSource& operator=(const TuneSource&) = delete;

    // The show's thread. `start` plays a tune from its beginning in place
    // of whatever plays; `stop` silences it. Each returns at once.
    void start(std::shared_ptr<const Tune> tune);
    void stop();
    // As `stop`, for the end of the process: a first play whose last notes
    // are still dying away is not finished for keeping.
    void quit();
    // The tune started last has played its last event (or could not play).
    bool ended() const;
    // Why a tune that had to be synthesized could not be, which no tune
    // after it would get past either; empty while there is no such reason.
    std::string synthesisProblem() const;

    // The output's thread: the next frames of interleaved 16-bit stereo,
    // or of two channels of floating-point samples.
    void fill(std::int16_t* out, int frames);
    void fill(float* left, float* right, int frames);

private:
    // Each makes the next period, kPeriodFrames frames, into `into`.
    void nextPeriod(std::int16_t* into);
    void playKept(std::int16_t* into);
    void playLive(std::int16_t* into);
    void takeRequest();
    void finishKeeping();

    fluid_settings_t* settings_;
    std::string soundFont_;

    // Shared by the two threads.
    std::atomic<std::uint64_t> wanted_{0};
    std::atomic<std::uint64_t> ended_{0};
    std::atomic<bool> quitting_{false};
    mutable std::mutex requestMutex_;  // held only to hand a tune or a problem over
    std::shared_ptr<const Tune> requested_;
    std::string synthesisProblem_;
    std::uint64_t started_ = 0;  // the show's thread's own

    // The output's thread's own.
    SoundKeeper* keeper_;
    std::uint64_t current_ = 0;
    KeptSoundHeader::Key key_{};
    std::unique_ptr<KeptSoundReader> kept_;
    std::unique_ptr<LiveTune> live_;
    std::unique_ptr<KeptSoundWriter> keeping_;
    std::uint64_t endFrame_ = 0;
    std::vector<std::int16_t> period_;  // what is left of a period that was asked for in parts
    int periodAt_ = kPeriodFrames;
};

}  // namespace tavorine
