#pragma once

#include <mutex>

#include <fluidsynth/types.h>

namespace tavorine {

// The synthesizer, with the one lock under which the sound output renders
// and the players are made, changed and deleted. A player's timer runs
// inside the rendering, so holding the lock is what makes deleting a
// player safe, however long the synthesizer takes over a crowded instant.
class LockedSynth {
public:
    explicit LockedSynth(fluid_synth_t* synth) : synth_(synth) {}

    fluid_synth_t* get() const { return synth_; }
    std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

    // Renders frames into the given dry buffers, effects mixed in; for
    // outputs that hand over separate channel buffers.
    int process(int frames, int outputs, float* out[]);
    // Renders frames of interleaved stereo.
    void writeInterleaved(int frames, float* out);

private:
    fluid_synth_t* synth_;
    std::mutex mutex_;
};

}  // namespace tavorine
