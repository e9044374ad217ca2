#include "music/SoundOutputs.h"

#include <alsa/asoundlib.h>
#include <SDL.h>

namespace tavorine {

namespace {

void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietAlsa() { snd_lib_error_set_handler(dropAlsaError); }

std::optional<std::string> startSdlAudio()
{
    // SDL audio brings SDL events along, which would otherwise take over
    // SIGINT and SIGTERM from the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return std::string(SDL_GetError());
    return std::nullopt;
}

void stopSdlAudio() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

}  // namespace tavorine
