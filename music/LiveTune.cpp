#include "music/LiveTune.h"

#include <algorithm>
#include <cmath>

#include <fluidsynth.h>

#include "music/FluidLog.h"
#include "music/OpenMpThreads.h"

namespace tavorine {

namespace {

// The sound after a tune's last event (released notes, reverb) is kept on
// for this long at most.
constexpr double kLongestTail = 3.0;
// A multiple of FluidSynth's own block of 64 frames.
constexpr int kPieceFrames = 512;

std::int16_t toSample(float value)
{
    const float scaled = std::nearbyint(value * 32768.0f);
    return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

}  // namespace

LiveTune::Start LiveTune::start(fluid_settings_t* settings, const std::string& soundFont,
                                std::shared_ptr<const Tune> tune, const std::atomic<std::uint64_t>& wanted,
                                std::uint64_t generation)
{
    std::unique_ptr<LiveTune> live(new LiveTune(std::move(tune), wanted, generation));
    takeFluidError();
    live->synth_ = new_fluid_synth(settings);
    if (!live->synth_)
        return {nullptr, "cannot start the synthesizer" + because(takeFluidError())};
    keepOpenMpToThisThread();
    const int id = fluid_synth_sfload(live->synth_, soundFont.c_str(), 1);
    if (id == FLUID_FAILED)
        return {nullptr, "no General MIDI SoundFont: cannot load " + soundFont + because(takeFluidError())};
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(live->synth_, id);
    if (!font || !fluid_sfont_get_preset(font, 0, 0))
        return {nullptr, "no General MIDI SoundFont: " + soundFont + " has no piano at bank 0, program 0"};
    fluid_settings_getnum(settings, "synth.sample-rate", &live->sampleRate_);
    live->player_ = new_fluid_player(live->synth_);
    if (!live->player_)
        return {};
    fluid_player_set_playback_callback(live->player_, onEvent, live.get());
    const Tune& bytes = *live->tune_;
    if (fluid_player_add_mem(live->player_, bytes.bytes.data(), bytes.bytes.size()) != FLUID_OK ||
        fluid_player_play(live->player_) != FLUID_OK)
        return {};
    return {std::move(live), {}};
}

LiveTune::LiveTune(std::shared_ptr<const Tune> tune, const std::atomic<std::uint64_t>& wanted, std::uint64_t generation)
    : tune_(std::move(tune)), wanted_(wanted), generation_(generation)
{
}

LiveTune::~LiveTune()
{
    if (player_)
        delete_fluid_player(player_);
    if (synth_)
        delete_fluid_synth(synth_);
}

int LiveTune::onEvent(void* self, fluid_midi_event_t* event)
{
    auto* live = static_cast<LiveTune*>(self);
    // Past the end, the player only sends the tune's settings again as it
    // stops; they go through whether or not the tune is still wanted, so
    // that the ringing on sounds the same either way.
    if (!live->ended_ && live->wanted_.load(std::memory_order_relaxed) != live->generation_)
        return FLUID_OK;
    return fluid_synth_handle_midi_event(live->synth_, event);
}

void LiveTune::render(std::int16_t* out, int frames)
{
    if (renderedFrames_ < frames) {
        rendered_ = std::make_unique<float[]>(std::size_t(frames) * 2);
        renderedFrames_ = frames;
    }
    float* stereo = rendered_.get();
    // In pieces, so that a tune stopped mid-period is silent within one;
    // past its end, only what it left sounding dies away, and a tail being
    // finished for keeping is rendered whole.
    for (int done = 0; done < frames; done += kPieceFrames) {
        const int piece = std::min(kPieceFrames, frames - done);
        if (!ended_ && wanted_.load(std::memory_order_relaxed) != generation_) {
            std::fill(stereo + std::size_t(done) * 2, stereo + std::size_t(frames) * 2, 0.0f);
            break;
        }
        float* at = stereo + std::size_t(done) * 2;
        fluid_synth_write_float(synth_, piece, at, 0, 2, at, 1, 2);
    }
    bool silent = true;
    for (int i = 0; i < frames * 2; ++i) {
        out[i] = toSample(stereo[i]);
        silent = silent && out[i] == 0;
    }

    if (ended_) {
        framesSinceEnd_ += frames;
        finished_ = (silent && fluid_synth_get_active_voice_count(synth_) == 0) ||
                    double(framesSinceEnd_) >= kLongestTail * sampleRate_;
        return;
    }
    // The player goes on for a while after the last event, for the sound
    // to die away, and says it is playing all that time.
    const auto tick = fluid_player_get_current_tick(player_);
    if ((tick >= 0 && std::uint64_t(tick) >= tune_->lastTick) || fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
        ended_ = true;
        // Notes the tune left sounding are released, as at its natural end.
        fluid_player_stop(player_);
    }
}

}  // namespace tavorine
