/*
 * Runs whole shows through ss() on fakes and checks what each cycle does and when the show ends. A
 * cycle pumps once, draws and loads a picture, parks it left of the screen, may start a tune, and
 * then brings the picture in, pauses and takes it out. A picture that fails to load skips both
 * transitions but keeps the music step and the pause. A click sets the stop, which shortens what
 * remains, and the window is unloaded once that cycle is over. Clicks and draws are scripted by
 * position, so a changed number of passes or draws shifts all that follows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "fakes/ShowRig.h"

namespace tavorine {
namespace {

using fakes::ShowRig;
using fakes::Transcript;
using Lines = std::vector<std::string>;

const std::string kSoundError =
    "messageBox Unknown sound playback error.  Turn off sound playback in the Settings window.";

// Builds on the rig's default settings and replaces the four values these tests vary. The factor
// sets the slide step and the length of the pause; the sound setting is a string, "1" for on and
// "0" for off.
ShowSettings settingsWith(std::int16_t factor, const std::string& sound, std::int16_t pictures = 3,
                          std::int16_t tunes = 2)
{
    ShowSettings settings = ShowRig::defaultSettings();
    settings.SSspeed = factor;
    settings.SSsound = sound;
    settings.NumPics = pictures;
    settings.NumSounds = tunes;
    return settings;
}

// A click in the cycle's first pass: the cycle still runs to its end, every
// transition at its shortest, and the show unloads after it.
TEST(ShowLoopTest, cycleLoadsParksPlaysPicksPausesPicksThenStops)
{
    ShowRig rig(settingsWith(100, "1"));
    rig.stage.addPicture("/shows/test/test.2", 6000, 4000);
    rig.stage.clickPictureAt(1);
    // In order of use: picture Int(0.5 * 3) + 1 = 2, tune Int(0.6 * 2) + 1 = 2, entrance 0.9 as a
    // wipe from the top, exit 0.5 as a wipe from the corner. The mode is read twice, once by the
    // loop to see whether a tune is needed and once when the tune is started.
    rig.random.queue({0.5, 0.6, 0.9, 0.5});

    rig.show.ss();

    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"showMainWindow", "reseed", "pump", "click", "draw 0.5", "load /shows/test/test.2",
                     "pic.Width = 6000", "pic.Height = 4000", "pic.Left = -6000", "music.mode -> 524", "draw 0.6",
                     "music.mode -> 524", "music.FileName = /shows/test/test2.mid", "music.Open", "music.Play",
                     "reseed", "pump", "draw 0.9", "pic.Top = 8800", "pic.Left = 11400", "pic.Height = 1",
                     "pic.show", "pump", "reseed", "pump", "draw 0.5", "pic.hide", "unloadMainWindow"}));
    EXPECT_EQ(rig.unloads, 1);
    EXPECT_EQ(rig.stage.mainWindowShows(), 1);
    EXPECT_TRUE(rig.stage.notices().empty());
}

// The second cycle loads the picture anew, which restores the width the
// first cycle's wipe cut, and parks it before the next entrance.
TEST(ShowLoopTest, cyclesFollowEachOtherUntilOneEndsWithAStop)
{
    ShowRig rig(settingsWith(100, "0", 1));
    rig.stage.addPicture("/shows/test/test.1", 12, 8);
    // Passes 1 to 9 belong to the first cycle: its own, one for the pick, three wiping in, one for
    // the pause, one for the second pick and two wiping out. The tenth opens the second cycle,
    // which therefore runs to its end under a stop.
    rig.stage.clickPictureAt(10);
    // Three draws per cycle: picture, entrance, exit. With a single picture its draw always gives
    // 1; 0.7 wipes from the left and 0.9 from the top.
    rig.random.queue({0.3, 0.7, 0.7, 0.9, 0.9, 0.9});

    rig.show.ss();

    // The wipe widens by 5 from 1 and ends at 16, the first value past the picture's 12. On the
    // way out it narrows from 16 to 11 and 6, then hides. The centre gives (21600 - 8) / 2 = 10796
    // and (28800 - 12) / 2 = 14394.
    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"showMainWindow",
                     "reseed", "pump", "draw 0.3", "load /shows/test/test.1", "pic.Width = 12", "pic.Height = 8",
                     "pic.Left = -12",
                     "reseed", "pump", "draw 0.7", "pic.Top = 10796", "pic.Left = 14394", "pic.Width = 1", "pic.show",
                     "pic.Width = 6", "pump", "pic.Width = 11", "pump", "pic.Width = 16", "pump",
                     "pump",
                     "reseed", "pump", "draw 0.7", "pic.Width = 11", "pump", "pic.Width = 6", "pump", "pic.hide",
                     "reseed", "pump", "click", "draw 0.9", "load /shows/test/test.1", "pic.Width = 12",
                     "pic.Height = 8", "pic.Left = -12",
                     "reseed", "pump", "draw 0.9", "pic.Top = 10796", "pic.Left = 14394", "pic.Height = 1", "pic.show",
                     "pump",
                     "reseed", "pump", "draw 0.9", "pic.hide",
                     "unloadMainWindow"}));
}

struct PictureDraw {
    const char* name;
    std::int16_t pictures;
    double draw;
    int number;
};

class PictureNumberTest : public ::testing::TestWithParam<PictureDraw> {};

TEST_P(PictureNumberTest, pictureNumberIsTheDrawTimesTheCountRoundedDownPlusOne)
{
    const PictureDraw& c = GetParam();
    ShowRig rig(settingsWith(100, "0", c.pictures));
    const std::string path = "/shows/test/test." + std::to_string(c.number);
    // Just the expected picture exists, so a wrong number would show as a failed load under
    // another name.
    rig.stage.addPicture(path, 6000, 4000);
    // A stop before the show starts does not prevent the first cycle, so exactly one picture is
    // loaded.
    rig.show.pictureClicked();
    rig.random.queue(c.draw);

    rig.show.ss();

    EXPECT_EQ(rig.transcript.linesStartingWith("load "), Lines{"load " + path});
}

// With five pictures, 0.1999 * 5 = 0.9995 rounds down to 0 and gives picture 1, while 0.2 * 5 = 1
// gives picture 2. For 998 pictures, 0.9999999 * 998 stays just below 998, so the number does not
// run past the last one.
INSTANTIATE_TEST_SUITE_P(Draws, PictureNumberTest,
    ::testing::Values(
        PictureDraw{"zeroIsTheFirst", 5, 0.0, 1},
        PictureDraw{"justBelowAFifthIsTheFirst", 5, 0.1999, 1},
        PictureDraw{"aFifthIsTheSecond", 5, 0.2, 2},
        PictureDraw{"nearOneIsTheLast", 5, 0.9999, 5},
        PictureDraw{"onlyPictureAtZero", 1, 0.0, 1},
        PictureDraw{"onlyPictureNearOne", 1, 0.9999, 1},
        PictureDraw{"largestShowNearOne", 998, 0.9999999, 998}),
    [](const ::testing::TestParamInfo<PictureDraw>& info) { return std::string(info.param.name); });

struct MusicStep {
    const char* name;
    const char* sound;
    int mode;
    bool openFails;
    std::int16_t tunes;
    double draw;
    // The expected lines of the music step alone, cut out of the whole transcript.
    Lines lines;
};

class MusicStepTest : public ::testing::TestWithParam<MusicStep> {};

// What happens between parking the picture and picking the first transition.
TEST_P(MusicStepTest, musicStepStartsATuneOnlyWhenOnAndNothingPlays)
{
    const MusicStep& c = GetParam();
    ShowRig rig(settingsWith(100, c.sound, 1, c.tunes));
    rig.stage.addPicture("/shows/test/test.1", 6000, 4000);
    rig.music.setMode(c.mode);
    rig.music.setOpenFails(c.openFails);
    rig.show.pictureClicked();
    // The first draw picks the picture and the second is meant for the tune. When no tune is
    // started, the second draw goes to the choice of transition instead, which lies outside the
    // lines compared.
    rig.random.queue({0.0, c.draw});

    rig.show.ss();

    const Lines& lines = rig.transcript.lines();
    const auto parked = std::find(lines.begin(), lines.end(), "pic.Left = -6000");
    // Must come before the slice, as parked + 1 would be invalid at the end of the list.
    ASSERT_NE(parked, lines.end());
    // The search starts at the parking line because the show also reseeds once at its start; the
    // next reseed belongs to the choice of the entrance.
    const auto picked = std::find(parked, lines.end(), "reseed");
    EXPECT_EQ(Lines(parked + 1, picked), c.lines);
}

const std::string kTune1 = "music.FileName = /shows/test/test1.mid";
const std::string kTune2 = "music.FileName = /shows/test/test2.mid";
const std::string kTune3 = "music.FileName = /shows/test/test3.mid";

// With sound off the mode is not even read. A mode of 526 means a tune is still playing, so it is
// read once and left alone, while 524 and 525 lead to a draw and a new tune. With three tunes,
// Int(0.9999 * 3) + 1 = 3 is the last.
INSTANTIATE_TEST_SUITE_P(Modes, MusicStepTest,
    ::testing::Values(
        MusicStep{"offReadsNothing", "0", 524, false, 2, 0.6, {}},
        MusicStep{"playingLeavesTheTuneAlone", "1", 526, false, 2, 0.6, {"music.mode -> 526"}},
        MusicStep{"notOpenStartsATune", "1", 524, false, 2, 0.6,
                  {"music.mode -> 524", "draw 0.6", "music.mode -> 524", kTune2, "music.Open", "music.Play"}},
        MusicStep{"endedTuneIsClosedFirst", "1", 525, false, 2, 0.6,
                  {"music.mode -> 525", "draw 0.6", "music.mode -> 525", "music.Close", kTune2, "music.Open",
                   "music.Play"}},
        MusicStep{"tuneThatWillNotOpenIsReported", "1", 524, true, 2, 0.6,
                  {"music.mode -> 524", "draw 0.6", "music.mode -> 524", kTune2, "music.Open failed", kSoundError}},
        MusicStep{"zeroIsTheFirstTune", "1", 524, false, 3, 0.0,
                  {"music.mode -> 524", "draw 0", "music.mode -> 524", kTune1, "music.Open", "music.Play"}},
        MusicStep{"nearOneIsTheLastTune", "1", 524, false, 3, 0.9999,
                  {"music.mode -> 524", "draw 0.9999", "music.mode -> 524", kTune3, "music.Open", "music.Play"}},
        MusicStep{"onlyTuneNearOne", "1", 524, false, 1, 0.9999,
                  {"music.mode -> 524", "draw 0.9999", "music.mode -> 524", kTune1, "music.Open", "music.Play"}}),
    [](const ::testing::TestParamInfo<MusicStep>& info) { return std::string(info.param.name); });

TEST(ShowLoopTest, tuneThatEndedIsReplacedInTheNextCycle)
{
    ShowRig rig(settingsWith(100, "1", 1, 2));
    // No picture can be loaded here, so a cycle takes two passes, its own and the pause. Pass 2 is
    // the first cycle's pause, and pass 5 below opens the third cycle.
    rig.stage.atPass(2, [&] { rig.music.endTune(); });
    rig.stage.clickPictureAt(5);
    // Picture and tune for the first two cycles, where 0.9 gives tune Int(0.9 * 2) + 1 = 2, then
    // the picture of the third. That cycle finds the second tune playing and draws none.
    rig.random.queue({0.0, 0.0, 0.0, 0.9, 0.0});

    rig.show.ss();

    EXPECT_EQ(rig.transcript.linesStartingWith("music."),
              (Lines{"music.mode -> 524", "music.mode -> 524", kTune1, "music.Open", "music.Play",
                     "music.mode -> 525", "music.mode -> 525", "music.Close", kTune2, "music.Open", "music.Play",
                     "music.mode -> 526"}));
}

TEST(ShowLoopTest, pictureThatCannotBeLoadedIsHiddenAndSitsOutItsCycle)
{
    ShowRig rig(settingsWith(100, "1"));
    Element& pic = rig.stage.picture();
    // Leaves a picture visible in the middle of the screen, as after an earlier load, to show that
    // a failed load takes it away.
    rig.stage.placePicture(11400, 8800, 6000, 4000);
    pic.show();
    rig.transcript.clear();
    rig.stage.addUnreadablePicture("/shows/test/test.2", "not a picture");
    rig.stage.clickPictureAt(1);
    rig.random.queue({0.5, 0.6});

    rig.show.ss();

    // Two draws are enough: no transition is picked, so nothing is drawn or reseeded after the
    // tune. The last pump is the pause, cut to one pass by the stop.
    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"showMainWindow", "reseed", "pump", "click", "draw 0.5",
                     "load /shows/test/test.2 failed: not a picture", "pic.hide", "music.mode -> 524", "draw 0.6",
                     "music.mode -> 524", "music.FileName = /shows/test/test2.mid", "music.Open", "music.Play",
                     "pump", "unloadMainWindow"}));
    EXPECT_EQ(pic.width(), 6000);
    EXPECT_EQ(pic.height(), 4000);
}

// The cycle's own pass, then the pause: four rests until the clock's ticks
// and the pass that ends it. A click in that last pass ends the show with its
// first cycle, the pause having run its full four seconds.
TEST(ShowLoopTest, pauseRunsInFullWhenThePictureCannotBeLoaded)
{
    // A factor of 10 gives the four-second pause; at 100 it is a single pass.
    ShowRig rig(settingsWith(10, "0"));
    rig.clock.set(12, 34, 10);
    rig.stage.clickPictureAt(6);
    rig.transcript.setRecording(false);

    rig.show.ss();

    EXPECT_EQ(rig.stage.pumps(), 6);
    // The first rest runs from just after 12:34:10 to the tick at 11, the next three to 12, 13 and
    // 14. Each rest is also a pass, so with the cycle's own pass and the closing one there are
    // six.
    EXPECT_EQ(rig.stage.waits(), 4);
    const auto pauseEnd = std::chrono::hours(12) + std::chrono::minutes(34) + std::chrono::seconds(14);
    EXPECT_GE(rig.clock.timeOfDay(), pauseEnd + rig.stage.kDefaultPassDuration);
    // Rests are rounded up to whole nanoseconds, so the clock may end slightly past the exact
    // time; the bound leaves room for that.
    EXPECT_LT(rig.clock.timeOfDay(), pauseEnd + rig.stage.kDefaultPassDuration + std::chrono::nanoseconds(10));
    // The one reseed is the one at the start of the show; picking a transition would have added
    // more.
    EXPECT_EQ(rig.random.reseeds(), 1);
    EXPECT_EQ(rig.unloads, 1);
}

TEST(ShowLoopTest, showGoesOnPastPicturesThatCannotBeLoaded)
{
    ShowRig rig(settingsWith(100, "0"));
    // With two passes to a cycle, pass 7 opens the fourth one. That cycle still loads and pauses,
    // which gives four loads and eight passes.
    rig.stage.clickPictureAt(7);

    rig.show.ss();

    EXPECT_EQ(rig.transcript.linesStartingWith("load ").size(), 4u);
    EXPECT_EQ(rig.stage.pumps(), 8);
    EXPECT_EQ(rig.unloads, 1);
}

TEST(ShowLoopTest, showWithoutPicturesSaysSoOnceAndRunsOn)
{
    ShowRig rig(settingsWith(100, "0", 0));
    rig.stage.clickPictureAt(5);

    rig.show.ss();

    ASSERT_EQ(rig.stage.notices().size(), 1u);
    const std::string& notice = rig.stage.notices().front();
    EXPECT_NE(notice.find("/shows/test"), std::string::npos) << notice;
    EXPECT_NE(notice.find("no pictures"), std::string::npos) << notice;
    // With a count of 0 the product is 0 for any draw, so picture 1 is tried each time. The click
    // in pass 5 falls in the third cycle: three failed loads, but a single notice.
    EXPECT_EQ(rig.transcript.linesStartingWith("load "),
              Lines(3, "load /shows/test/test.1 failed: no such file"));
    EXPECT_EQ(rig.unloads, 1);
}

TEST(ShowLoopTest, folderEndingInASlashGivesDoubledSlashesInEveryPath)
{
    ShowSettings settings = settingsWith(100, "1", 1, 1);
    // The folder is joined with a slash of its own and not trimmed, so the doubled slash reaches
    // picture and tune paths alike.
    settings.TVRdir = "/shows/";
    ShowRig rig(settings);
    rig.show.pictureClicked();

    rig.show.ss();

    EXPECT_EQ(rig.transcript.linesStartingWith("load "), Lines{"load /shows//test/test.1 failed: no such file"});
    EXPECT_EQ(rig.music.fileName(), "/shows//test/test1.mid");
}

class SlideStepTest : public ::testing::TestWithParam<std::int16_t> {};

// Each step of a slide is one pass of the pump at every speed.
TEST_P(SlideStepTest, slideStepIsTheSpeedFactor)
{
    const std::int16_t factor = GetParam();
    ShowRig rig(settingsWith(factor, "0", 1));
    rig.stage.addPicture("/shows/test/test.1", 6000, 4000);
    // Pass 1 opens the cycle and pass 2 belongs to the pick, so passes 3 and 4 are the slide's
    // first two steps. The click comes in the second of them.
    rig.stage.clickPictureAt(4);
    // Picture 1, effect 1 (a slide), direction left, and a top from 0.5.
    rig.random.queue({0.0, 0.0, 0.0, 0.5});

    rig.show.ss();

    const Lines& lines = rig.transcript.lines();
    const auto shown = std::find(lines.begin(), lines.end(), "pic.show");
    // Guards the slice below, which reads five lines after the one found.
    ASSERT_GE(lines.end() - shown, 6);
    // The slide starts from -6000, one picture width off screen. A factor of 15 gives -5985 and
    // then -5970, with one pump after each.
    EXPECT_EQ(Lines(shown + 1, shown + 6),
              (Lines{"pic.Left = " + Transcript::number(float(-6000 + factor)), "pump",
                     "pic.Left = " + Transcript::number(float(-6000 + 2 * factor)), "pump", "click"}));
}

INSTANTIATE_TEST_SUITE_P(Factors, SlideStepTest, ::testing::Values(10, 15, 25, 50, 100),
    [](const ::testing::TestParamInfo<std::int16_t>& info) { return "factor" + std::to_string(info.param); });

}  // namespace
}  // namespace tavorine
