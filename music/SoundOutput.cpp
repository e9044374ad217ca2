#include "music/SoundOutput.h"

#include <alsa/asoundlib.h>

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
                                                                        LockedSynth& synth)
{
    // FluidSynth's own SDL2 and file outputs render without asking, so
    // they could not be held off while a player is deleted.
    if (driver == "file")
        return WavFileOutput::open(file, settings, synth);
    if (driver == "sdl2")
        return SdlOutput::open(settings, synth);
    return FluidDriverOutput::open(driver, settings, synth);
}

void quietAlsa() { snd_lib_error_set_handler(dropAlsaError); }

}  // namespace tavorine
