/*
 * Lets a FluidSynth audio driver pull its sound from a TuneSource through the render callback. The
 * source is passed as a bare pointer, so it must outlive the output.
 */
#include "music/FluidDriverOutput.h"

#include <fluidsynth.h>

#include "music/FluidLog.h"
#include "music/TuneSource.h"

namespace tavorine {

std::variant<std::unique_ptr<SoundOutput>, std::string> FluidDriverOutput::open(const std::string& driver,
                                                                                 fluid_settings_t* settings,
                                                                                 TuneSource& source)
{
    fluid_settings_setstr(settings, "audio.driver", driver.c_str());
    // The result is dropped, so that an error returned below comes from this attempt.
    takeFluidError();
    fluid_audio_driver_t* output = new_fluid_audio_driver2(settings, render, &source);
    if (!output)
        return takeFluidError();
    return std::unique_ptr<SoundOutput>(new FluidDriverOutput(output));
}

FluidDriverOutput::~FluidDriverOutput() { delete_fluid_audio_driver(driver_); }

int FluidDriverOutput::render(void* source, int frames, int, float*[], int outputs, float* out[])
{
    if (outputs < 1)
        return FLUID_FAILED;
    // With a single output buffer, left and right are both given that same buffer.
    static_cast<TuneSource*>(source)->fill(out[0], out[outputs > 1 ? 1 : 0], frames);
    return FLUID_OK;
}

}  // namespace tavorine
