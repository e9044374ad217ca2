#pragma once

#include <optional>
#include <string>

namespace tavorine {

// Keeps ALSA's own complaints, such as a missing sound card, off standard
// error; the failed output is reported once, and better, by its user.
void quietAlsa();

// FluidSynth's SDL2 output needs SDL audio started by the program. Returns
// why it could not be started, or nothing.
std::optional<std::string> startSdlAudio();
void stopSdlAudio();

}  // namespace tavorine
