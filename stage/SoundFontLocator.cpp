/*
 * Chooses a SoundFont path from a request or an ordered candidate list, where the first regular
 * file wins.
 */
#include "stage/SoundFontLocator.h"

#include <filesystem>

namespace tavorine {

std::vector<std::string> standardSoundFonts()
{
    return {
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
}

std::optional<std::string> locateSoundFont(const std::string& asked, const std::vector<std::string>& candidates)
{
    if (!asked.empty())
        return asked;
    for (const std::string& candidate : candidates) {
        // With an error_code the test returns false instead of throwing, so a path that cannot be
        // examined is passed over.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace tavorine
