/*
 * Chooses the output by driver name: the WAV recorder for "file", SDL for "sdl2", and FluidSynth's
 * drivers for any other name. What the chosen opener returns, an output or the reason for its
 * failure, is passed on unchanged.
 */
#include "music/SoundOutput.h"

#include <alsa/asoundlib.h>

#include <fluidsynth.h>

#include "music/FluidDriverOutput.h"
#include "music/SdlOutput.h"
#include "music/WavFileOutput.h"

namespace tavorine {

namespace {

void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::variant<std::unique_ptr<SoundOutput>, std::string> openSoundOutput(const std::string& driver,
                                                                        const std::string& file,
                                                                        fluid_settings_t* settings,
                                                                        TuneSource& source)
{
    // FluidSynth's own SDL2 and file outputs take their sound from a
    // synthesizer, not from us.
    if (driver == "file") {
        // Stays at 44100 if the setting cannot be read.
        double rate = 44100;
        fluid_settings_getnum(settings, "synth.sample-rate", &rate);
        return WavFileOutput::open(file, int(rate), source);
    }
    if (driver == "sdl2")
        return SdlOutput::open(settings, source);
    return FluidDriverOutput::open(driver, settings, source);
}

// The handler is shared by all use of ALSA in the process, not tied to one output.
void quietAlsa() { snd_lib_error_set_handler(dropAlsaError); }

}  // namespace tavorine
