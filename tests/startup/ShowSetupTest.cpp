/*
 * Checks how stored text becomes ShowSettings and how the pictures and tunes of a show are
 * counted. readShowSettings takes the store and a default folder, fills in defaults, translates
 * the speed and sound codes and counts the pictures. Where tunes matter, the tests then pass the
 * result to checkNumSounds, which updates it in place. Speed, sound and counting rules are driven
 * by tables, and the counting tests work on real files in a scratch folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fakes/FakeSettingsStore.h"
#include "fakes/ScratchFolder.h"
#include "startup/ShowSetup.h"

namespace tavorine {
namespace {

using fakes::FakeSettingsStore;
using fakes::ScratchFolder;

TEST(ShowSetupTest, emptyStoreGivesTheDefaultShowAtTheSlowestSpeedWithMusic)
{
    FakeSettingsStore store;

    const ShowSettings show = readShowSettings(store, "/default/shows");

    EXPECT_EQ(show.TVRdir, "/default/shows");
    EXPECT_EQ(show.SSname, "test");
    EXPECT_EQ(show.SSspeed, 10);
    EXPECT_EQ(show.SSsound, "1");
    EXPECT_EQ(show.NumPics, 0);
    // Falling back to defaults must not save them: reading leaves the store as it was.
    EXPECT_TRUE(store.writes().empty());
}

struct Speed {
    const char* name;
    // Full store contents rather than one value, so a row can tell a missing key from an empty
    // value.
    std::map<std::string, std::string> stored;
    std::int16_t factor;
};

class SpeedTest : public ::testing::TestWithParam<Speed> {};

TEST_P(SpeedTest, speedCodeTwoToFiveSpeedsUpAnythingElseIsTen)
{
    FakeSettingsStore store(GetParam().stored);

    const ShowSettings show = readShowSettings(store, "/default/shows");

    EXPECT_EQ(show.SSspeed, GetParam().factor);
    const auto stored = GetParam().stored.find("SSspeed");
    // The raw text is kept beside the factor even when it is no valid code: " 2" stays " 2" in
    // SSspead while SSspeed falls back to 10. A missing key leaves it empty.
    EXPECT_EQ(show.SSspead, stored == GetParam().stored.end() ? "" : stored->second);
}

// Codes are matched as exact text, not parsed as numbers, so "02" and "2 " give 10 and not the 15
// of "2".
INSTANTIATE_TEST_SUITE_P(Codes, SpeedTest,
    ::testing::Values(
        Speed{"two", {{"SSspeed", "2"}}, 15},
        Speed{"three", {{"SSspeed", "3"}}, 25},
        Speed{"four", {{"SSspeed", "4"}}, 50},
        Speed{"five", {{"SSspeed", "5"}}, 100},
        Speed{"one", {{"SSspeed", "1"}}, 10},
        Speed{"six", {{"SSspeed", "6"}}, 10},
        Speed{"leadingZero", {{"SSspeed", "02"}}, 10},
        Speed{"leadingBlank", {{"SSspeed", " 2"}}, 10},
        Speed{"trailingBlank", {{"SSspeed", "2 "}}, 10},
        Speed{"empty", {{"SSspeed", ""}}, 10},
        Speed{"missing", {}, 10}),
    [](const ::testing::TestParamInfo<Speed>& info) { return std::string(info.param.name); });

struct Sound {
    const char* name;
    std::map<std::string, std::string> stored;
    const char* sound;
};

class SoundTest : public ::testing::TestWithParam<Sound> {};

// The stored value is reduced to "0" or "1". Music stays on unless the text is exactly "0", so
// "00", " 0" and "off" all give "1".
TEST_P(SoundTest, onlyZeroTurnsTheMusicOff)
{
    FakeSettingsStore store(GetParam().stored);

    EXPECT_EQ(readShowSettings(store, "/default/shows").SSsound, GetParam().sound);
}

INSTANTIATE_TEST_SUITE_P(Switches, SoundTest,
    ::testing::Values(
        Sound{"zero", {{"TVRsound", "0"}}, "0"},
        Sound{"one", {{"TVRsound", "1"}}, "1"},
        Sound{"two", {{"TVRsound", "2"}}, "1"},
        Sound{"off", {{"TVRsound", "off"}}, "1"},
        Sound{"doubleZero", {{"TVRsound", "00"}}, "1"},
        Sound{"blankZero", {{"TVRsound", " 0"}}, "1"},
        Sound{"missing", {}, "1"}),
    [](const ::testing::TestParamInfo<Sound>& info) { return std::string(info.param.name); });

struct Folder {
    const char* name;
    // Paths are relative to the show's own folder; the test puts "test/" in front of them.
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::int16_t pictures;
    std::int16_t tunes;
};

class CountTest : public ::testing::TestWithParam<Folder> {};

// Counting goes up from 1 and stops at the first number missing; only
// existence counts.
TEST_P(CountTest, countsRunFromOneToTheFirstGap)
{
    const Folder& c = GetParam();
    ScratchFolder scratch;
    for (const std::string& file : c.files)
        scratch.addFile("test/" + file);
    for (const std::string& folder : c.folders)
        scratch.addFolder("test/" + folder);
    // No SSname is stored, so the default name "test" decides both the subfolder and the file
    // names that are looked for.
    FakeSettingsStore store({{"TVRdir", scratch.path()}});

    ShowSettings show = readShowSettings(store, "/default/shows");
    // Needs the folder and name that readShowSettings filled in, so it must come second, and show
    // cannot be const.
    checkNumSounds(show);

    EXPECT_EQ(show.NumPics, c.pictures);
    EXPECT_EQ(show.NumSounds, c.tunes);
}

// Pictures are named test.N and tunes testN.mid, without leading zeros. In gapEndsTheCount numbers
// 1 to 5 exist and 6 does not, so the count is 5 and test.7 is not reached. The two kinds are
// counted apart, so a gap in one does not shorten the other.
INSTANTIATE_TEST_SUITE_P(Folders, CountTest,
    ::testing::Values(
        Folder{"empty", {}, {}, 0, 0},
        Folder{"gapEndsTheCount", {"test.1", "test.2", "test.3", "test.4", "test.5", "test.7"}, {}, 5, 0},
        Folder{"firstMissingCountsNothing", {"test.2", "test.3"}, {}, 0, 0},
        Folder{"folderNamedLikeAPictureCounts", {"test.1", "test.2"}, {"test.3"}, 3, 0},
        Folder{"tunesWithAGap", {"test1.mid", "test2.mid", "test4.mid"}, {}, 0, 2},
        Folder{"dottedTuneIsNoTune", {"test.1.mid"}, {}, 0, 0},
        Folder{"pictureIsNoTune", {"test.1"}, {}, 1, 0},
        Folder{"leadingZeroIsNoPicture", {"test.01", "test01.mid"}, {}, 0, 0},
        Folder{"picturesAndTunes", {"test.1", "test.2", "test1.mid"}, {}, 2, 1}),
    [](const ::testing::TestParamInfo<Folder>& info) { return std::string(info.param.name); });

// The parameter is the number of pictures, and also of tunes, put into the folder without gaps.
class CapTest : public ::testing::TestWithParam<int> {};

TEST_P(CapTest, countsStopAt998)
{
    ScratchFolder scratch;
    for (int n = 1; n <= GetParam(); ++n) {
        scratch.addFile("test/test." + std::to_string(n));
        scratch.addFile("test/test" + std::to_string(n) + ".mid");
    }
    FakeSettingsStore store({{"TVRdir", scratch.path()}});

    ShowSettings show = readShowSettings(store, "/default/shows");
    checkNumSounds(show);

    // With 997 files the count is 997; with 998, 999 or 1000 it is 998, as the cap applies to
    // pictures and tunes alike.
    EXPECT_EQ(show.NumPics, std::min(GetParam(), 998));
    EXPECT_EQ(show.NumSounds, std::min(GetParam(), 998));
}

INSTANTIATE_TEST_SUITE_P(Counts, CapTest, ::testing::Values(997, 998, 999, 1000),
    [](const ::testing::TestParamInfo<int>& info) { return "files" + std::to_string(info.param); });

TEST(ShowSetupTest, folderEndingInASlashStillFindsItsShow)
{
    ScratchFolder scratch;
    scratch.addFile("alps/alps.1");
    scratch.addFile("alps/alps.2");
    scratch.addFile("alps/alps1.mid");
    FakeSettingsStore store({{"TVRdir", scratch.path() + "/"}, {"SSname", "alps"}});

    ShowSettings show = readShowSettings(store, "/default/shows");
    checkNumSounds(show);

    // The folder is kept as stored, slash included. Anything that builds a path from TVRdir must
    // therefore cope with both forms.
    EXPECT_EQ(show.TVRdir, scratch.path() + "/");
    EXPECT_EQ(show.NumPics, 2);
    EXPECT_EQ(show.NumSounds, 1);
}

TEST(ShowSetupTest, storedFolderAndNameReplaceTheDefaults)
{
    ScratchFolder scratch;
    scratch.addFile("alps/alps.1");
    // A decoy under the default name with a different number of pictures: if the stored name were
    // ignored, NumPics would be 2 instead of 1.
    scratch.addFile("test/test.1");
    scratch.addFile("test/test.2");
    FakeSettingsStore store({{"TVRdir", scratch.path()}, {"SSname", "alps"}});

    const ShowSettings show = readShowSettings(store, "/default/shows");

    EXPECT_EQ(show.TVRdir, scratch.path());
    EXPECT_EQ(show.SSname, "alps");
    EXPECT_EQ(show.NumPics, 1);
}

}  // namespace
}  // namespace tavorine
