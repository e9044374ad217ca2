#include "music/FluidDriverOutput.h"

#include <fluidsynth.h>

#include "music/FluidLog.h"
#include "music/LockedSynth.h"

namespace tavorine {

std::variant<std::unique_ptr<SoundOutput>, std::string> FluidDriverOutput::open(const std::string& driver,
                                                                                 fluid_settings_t* settings,
                                                                                 LockedSynth& synth)
{
    fluid_settings_setstr(settings, "audio.driver", driver.c_str());
    takeFluidError();
    fluid_audio_driver_t* output = new_fluid_audio_driver2(settings, render, &synth);
    if (!output)
        return takeFluidError();
    return std::unique_ptr<SoundOutput>(new FluidDriverOutput(output));
}

FluidDriverOutput::~FluidDriverOutput() { delete_fluid_audio_driver(driver_); }

int FluidDriverOutput::render(void* synth, int frames, int, float*[], int outputs, float* out[])
{
    return static_cast<LockedSynth*>(synth)->process(frames, outputs, out);
}

}  // namespace tavorine
