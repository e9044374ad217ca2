#pragma once

#include <memory>
#include <string>
#include <variant>

#include <fluidsynth/types.h>

#include "music/SoundOutput.h"

namespace tavorine {

// One of FluidSynth's own sound outputs, PulseAudio or ALSA, asking us for
// every period it plays.
class FluidDriverOutput final : public SoundOutput {
public:
    static std::variant<std::unique_ptr<SoundOutput>, std::string> open(const std::string& driver,
                                                                        fluid_settings_t* settings,
                                                                        TuneSource& source);
    ~FluidDriverOutput() override;

private:
    explicit FluidDriverOutput(fluid_audio_driver_t* driver) : driver_(driver) {}
    static int render(void* source, int frames, int, float*[], int outputs, float* out[]);

    fluid_audio_driver_t* driver_;
};

}  // namespace tavorine
