#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <fluidsynth/types.h>

#include "music/Tune.h"

namespace tavorine {

// A tune synthesized as it plays, on a synthesizer of its own that loads
// the SoundFont itself: nothing left by an earlier tune (voices, effects,
// controllers) reaches its sound, so it sounds the same each time it is
// synthesized, and a tune that is not synthesized needs no SoundFont in
// memory. Lives on the thread of the sound output.
class LiveTune {
public:
    struct Start;

    // The tune plays while `wanted` holds `generation`; once it changes,
    // the player's events go nowhere, so that even a burst of a million
    // notes at one instant is over in moments.
    static Start start(fluid_settings_t* settings, const std::string& soundFont, std::shared_ptr<const Tune> tune,
                       const std::atomic<std::uint64_t>& wanted, std::uint64_t generation);
    ~LiveTune();

    LiveTune(const LiveTune&) = delete;
    LiveTune& operator=(const LiveTune&) = delete;

    // Renders the next `frames` frames of interleaved 16-bit stereo.
    void render(std::int16_t* out, int frames);

    // The tune's last event has played: as far as the show is concerned,
    // the tune has ended.
    bool ended() const { return ended_; }
    // Ended, and its last notes and their echo have died away, or have
    // been given all the time they get.
    bool finished() const { return finished_; }

private:
    LiveTune(std::shared_ptr<const Tune> tune, const std::atomic<std::uint64_t>& wanted, std::uint64_t generation);
    static int onEvent(void* self, fluid_midi_event_t* event);

    std::shared_ptr<const Tune> tune_;
    const std::atomic<std::uint64_t>& wanted_;
    const std::uint64_t generation_;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    std::unique_ptr<float[]> rendered_;
    int renderedFrames_ = 0;
    double sampleRate_ = 44100;
    long long framesSinceEnd_ = 0;
    bool ended_ = false;
    bool finished_ = false;
};

struct LiveTune::Start {
    std::unique_ptr<LiveTune> tune;  // nothing when it could not start
    // Why no tune can be synthesized: the synthesizer cannot be made, or the
    // SoundFont does not load or lacks the piano. Empty when only this
    // tune's player failed, or nothing did.
    std::string synthesisProblem;
};

}  // namespace tavorine
