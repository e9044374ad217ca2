#pragma once

#include <string>

#include "show/MusicDevice.h"
#include "startup/System.h"

namespace tavorine {

inline constexpr const char* kSoundErrorMessage =
    "Unknown sound playback error.  Turn off sound playback in the Settings window.";

// Starts one tune and returns while it plays on. A tune that will not open
// is reported in a message box and not played.
void PlaySound(MusicDevice& device, System& system, const std::string& file);

}  // namespace tavorine
