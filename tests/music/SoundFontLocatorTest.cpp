/*
 * Checks how a SoundFont file is chosen, how a file is told from a SoundFont, and which paths are
 * tried as standard. Both table tests build real files, folders and links in a scratch folder,
 * since the answers depend on what is on the disk. Choosing looks just at whether a file is there:
 * the four bytes written for it would not pass the content check of the second test.
 */
#include "music/SoundFontLocator.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakes/ScratchFolder.h"

namespace tavorine {
namespace {

TEST(SoundFontLocator, PicksTheOneAskedForOrTheFirstThatExists)
{
    fakes::ScratchFolder dir;
    const std::string first = dir.write("first.sf2", {'R', 'I', 'F', 'F'});
    const std::string second = dir.write("second.sf2", {'R', 'I', 'F', 'F'});
    const std::string missing = dir.file("missing.sf2");
    const std::string folder = dir.file("folder.sf2");
    std::filesystem::create_directory(folder);
    const std::string dangling = dir.file("dangling.sf2");
    // The target is never created, so this link exists while the file it names does not.
    std::filesystem::create_symlink(missing, dangling);
    const std::string link = dir.file("link.sf2");
    std::filesystem::create_symlink(second, link);

    struct Case {
        const char* name;
        std::string asked;
        std::vector<std::string> candidates;
        std::optional<std::string> expected;
    };
    // A path asked for comes back even when nothing is there, so the caller can name it in a
    // message; an empty one means none was asked for. Candidates must exist as files, and a link
    // is returned under its own name, not its target's.
    const std::vector<Case> cases{
        {"asked for and present", second, {first}, second},
        {"asked for and missing, not replaced", missing, {first}, missing},
        {"first candidate", "", {first, second}, first},
        {"missing candidates skipped", "", {missing, second, first}, second},
        {"folders skipped", "", {folder, first}, first},
        {"dangling links skipped", "", {dangling, first}, first},
        {"links followed", "", {link, first}, link},
        {"none", "", {missing, folder}, std::nullopt},
        {"no candidates", "", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(locateSoundFont(c.asked, c.candidates), c.expected) << c.name;
}

TEST(SoundFontLocator, TellsASoundFontFromOtherFiles)
{
    fakes::ScratchFolder dir;
    // The mark that tells a SoundFont from a WAVE file is the form type in bytes 8 to 11, after
    // "RIFF" and a four-byte size. A file of 11 bytes is therefore one too short to be recognised.
    const std::vector<unsigned char> soundFontStart{'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'};
    std::filesystem::create_directory(dir.file("folder.sf2"));
    struct Case {
        std::string path;
        std::optional<std::string> problem;
    };
    const std::vector<Case> cases{
        {dir.write("font.sf2", soundFontStart), std::nullopt},
        {dir.file("missing.sf2"), "No such file or directory"},
        {dir.file("folder.sf2"), "is a directory"},
        {dir.write("text.sf2", {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't', '.', '.', '.'}), "not a SoundFont 2 file"},
        {dir.write("wave.sf2", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}), "not a SoundFont 2 file"},
        {dir.write("short.sf2", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b'}), "not a SoundFont 2 file"},
        {dir.write("empty.sf2", {}), "not a SoundFont 2 file"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notASoundFont(c.path), c.problem) << c.path;
}

TEST(SoundFontLocator, KnowsDebiansGeneralMidiSoundFonts)
{
    // The order counts, as vectors compare element by element and the first candidate that exists
    // is the one chosen.
    const std::vector<std::string> expected{
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
    EXPECT_EQ(standardSoundFonts(), expected);
}

}  // namespace
}  // namespace tavorine
