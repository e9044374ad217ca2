/*
 * Plays a TuneSource through SDL, whose audio thread asks the source for samples until the output
 * is deleted, so the source must outlive the output. Each open that succeeds holds one reference
 * to SDL's audio subsystem, which the destructor gives back.
 */
#include "music/SdlOutput.h"

#include <SDL.h>
#include <cstdint>

#include <fluidsynth.h>

#include "music/TuneSource.h"

namespace tavorine {

std::variant<std::unique_ptr<SoundOutput>, std::string> SdlOutput::open(fluid_settings_t* settings,
                                                                        TuneSource& source)
{
    // Without this, SDL would take SIGINT and SIGTERM over from the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return std::string(SDL_GetError());
    double rate = 44100;
    fluid_settings_getnum(settings, "synth.sample-rate", &rate);
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(TuneSource::kPeriodFrames);
    wanted.callback = fill;
    wanted.userdata = &source;
    // SDL converts to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        // Copied first, because shutting SDL audio down may replace the message.
        std::string problem = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return problem;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SoundOutput>(new SdlOutput(device));
}

SdlOutput::~SdlOutput()
{
    // Closing waits for a running callback, so the source is not called after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::fill(void* source, Uint8* stream, int bytes)
{
    // A stereo frame takes 4 bytes, so 4096 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(std::int16_t));
    static_cast<TuneSource*>(source)->fill(reinterpret_cast<std::int16_t*>(stream), frames);
}

}  // namespace tavorine
