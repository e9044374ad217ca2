#pragma once

#include <string>

namespace tavorine {

// Routes FluidSynth's and ALSA's log, and what FluidSynth's loaders say
// through GLib, away from standard error, once per process. FluidSynth's
// last error is kept, to say why a call failed.
void quietLibraries();

// The last error FluidSynth logged since the previous call, or empty text.
std::string takeFluidError();

// ": reason", or nothing for an empty reason.
std::string because(const std::string& reason);

}  // namespace tavorine
