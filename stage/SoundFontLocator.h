#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavorine {

// General MIDI SoundFonts that Debian's sound font packages install, most
// complete first.
std::vector<std::string> standardSoundFonts();

// The SoundFont to load: the one asked for, whether or not it exists (so its
// absence is reported rather than hidden by a stand-in), else the first of
// the candidates that exists.
std::optional<std::string> locateSoundFont(const std::string& asked,
                                           const std::vector<std::string>& candidates = standardSoundFonts());

}  // namespace tavorine
