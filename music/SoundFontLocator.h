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

// Why the file cannot be a SoundFont 2, or nothing. Checked before the
// synthesizer sees it, whose loaders for other formats are noisy about
// files they cannot read.
std::optional<std::string> notASoundFont(const std::string& path);

}  // namespace tavorine
