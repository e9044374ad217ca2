/*
 * Runs PlaySound on a fake music device and compares the full transcript of what it did. The mode
 * is read first and decides whether a Close is needed; then the file name is set, the device is
 * opened and the tune is played. If opening fails, a message box takes the place of Play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/FakeMusicDevice.h"
#include "fakes/FakeSystem.h"
#include "fakes/Transcript.h"
#include "show/PlaySound.h"

namespace tavorine {
namespace {

using Lines = std::vector<std::string>;

const std::string kTune = "/shows/test/test2.mid";
// The transcript line of the message box, its prefix included.
const std::string kError =
    "messageBox Unknown sound playback error.  Turn off sound playback in the Settings window.";

struct Play {
    const char* name;
    int mode;
    bool openFails;
    Lines lines;
};

class PlaySoundTest : public ::testing::TestWithParam<Play> {};

TEST_P(PlaySoundTest, playSoundClosesWhatIsOpenThenOpensAndPlays)
{
    const Play& c = GetParam();
    fakes::Transcript transcript;
    fakes::FakeMusicDevice music(transcript);
    fakes::FakeSystem system(transcript);
    // Puts the device straight into the mode, without commands that would add lines to the
    // transcript.
    music.setMode(c.mode);
    music.setOpenFails(c.openFails);

    PlaySound(music, system, kTune);

    EXPECT_EQ(transcript.lines(), c.lines);
}

// Mode 524 skips the Close; 525 and 526 both need one before a new file name is set. A failed Open
// after a Close shows the same message and is not retried.
INSTANTIATE_TEST_SUITE_P(Modes, PlaySoundTest,
    ::testing::Values(
        Play{"notOpen", 524, false,
             {"music.mode -> 524", "music.FileName = " + kTune, "music.Open", "music.Play"}},
        Play{"openAfterATune", 525, false,
             {"music.mode -> 525", "music.Close", "music.FileName = " + kTune, "music.Open", "music.Play"}},
        Play{"playing", 526, false,
             {"music.mode -> 526", "music.Close", "music.FileName = " + kTune, "music.Open", "music.Play"}},
        Play{"notOpenOpenFails", 524, true,
             {"music.mode -> 524", "music.FileName = " + kTune, "music.Open failed", kError}},
        Play{"openOpenFails", 525, true,
             {"music.mode -> 525", "music.Close", "music.FileName = " + kTune, "music.Open failed", kError}}),
    [](const ::testing::TestParamInfo<Play>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorine
