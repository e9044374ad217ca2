#include "music/LockedSynth.h"

#include <fluidsynth.h>

namespace tavorine {

int LockedSynth::process(int frames, int outputs, float* out[])
{
    // Reverb and chorus go into the same buffers as the dry sound.
    float* effects[4] = {out[0], out[outputs > 1 ? 1 : 0], out[0], out[outputs > 1 ? 1 : 0]};
    const std::lock_guard guard(mutex_);
    return fluid_synth_process(synth_, frames, 4, effects, outputs, out);
}

void LockedSynth::writeInterleaved(int frames, float* out)
{
    const std::lock_guard guard(mutex_);
    fluid_synth_write_float(synth_, frames, out, 0, 2, out, 1, 2);
}

}  // namespace tavorine
