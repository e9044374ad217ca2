/*
 * Picks the SoundFont to load and tells from its first bytes whether a file can be one.
 */
#include "music/SoundFontLocator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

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
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> notASoundFont(const std::string& path)
{
    std::error_code error;
    // Asked first, since on Linux fopen can open a directory for reading and only the read fails.
    if (std::filesystem::is_directory(path, error))
        return "is a directory";
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return std::strerror(errno);
    char riff[12] = {};
    // RIFF files have their tag in bytes 0–3, a size in 4–7 and the form type in 8–11; a file
    // under 12 bytes fails here too.
    if (std::fread(riff, 1, sizeof riff, file.get()) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "sfbk", 4) != 0)
        return "not a SoundFont 2 file";
    return std::nullopt;
}

}  // namespace tavorine
