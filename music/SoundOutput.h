#pragma once

#include <memory>
#include <string>
#include <variant>

#include <fluidsynth/types.h>

namespace tavorine {

class TuneSource;

// Where the sound goes: a thread of the output's own takes it from the
// source, a period at a time, from the output's start until it is deleted.
// Deleting it waits for that thread to end.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
};

// The output named (FluidSynth's driver names: "pulseaudio", "alsa",
// "sdl2"), or the WAV file recorder for "file" with the file's name; the
// period and sample rate come from the settings. Gives why it failed instead.
std::variant<std::unique_ptr<SoundOutput>, std::string> openSoundOutput(const std::string& driver,
                                                                        const std::string& file,
                                                                        fluid_settings_t* settings,
                                                                        TuneSource& source);

// Keeps ALSA's own complaints, such as a missing sound card, off standard
// error; the failed output is reported once, and better, by its user.
void quietAlsa();

}  // namespace tavorine
