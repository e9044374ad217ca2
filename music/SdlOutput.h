#pragma once

#include <SDL_audio.h>
#include <memory>
#include <string>
#include <variant>

#include <fluidsynth/types.h>

#include "music/SoundOutput.h"

namespace tavorine {

// Sound through SDL's audio device, for desktops where neither PulseAudio
// nor ALSA answers.
class SdlOutput final : public SoundOutput {
public:
    static std::variant<std::unique_ptr<SoundOutput>, std::string> open(fluid_settings_t* settings,
                                                                        TuneSource& source);
    ~SdlOutput() override;

private:
    explicit SdlOutput(SDL_AudioDeviceID device) : device_(device) {}
    static void fill(void* source, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_;
};

}  // namespace tavorine
