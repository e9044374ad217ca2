/*
 * Tests when the watcher starts, holds back and stops the show, with no real time passing. Each
 * row of the table is a small script: run() turns its words into calls on a WatcherRig, whose
 * fakes write down what the watcher asks of them, and the resulting transcript is compared as one
 * string. Notes are kept apart from that transcript, so two tests of their own look at them and at
 * what stop() returns.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "WatcherRig.h"

namespace tavorine {
namespace {

using std::chrono::milliseconds;

// steps, by word: idle, active (from the idle source); inhibit, release
// (an inhibitor); lock, unlock (the desktop's screen saver); simulate (a
// player's SimulateUserActivity); ended (the show's end); fail (the next
// start fails); stop (SIGTERM); +MS (time passes). The idle time is 60 s.
struct Case {
    // Becomes part of the test's name. Leading dots mark a row that carries on from the one
    // before.
    const char* name;
    const char* steps;
    // Exactly what WatcherRig::take() gives, so warnings appear in it and an empty string means
    // that nothing was asked for.
    const char* transcript;
};

class IdleWatcherTest : public ::testing::TestWithParam<Case> {};

// Must return void, because FAIL() leaves the function with a plain return. An unknown word thus
// ends the script at once.
void run(WatcherRig& rig, const std::string& steps)
{
    std::istringstream words(steps);
    std::string step;
    // Extraction skips white space and never yields an empty word, so looking at the first
    // character for a '+' is sound.
    while (words >> step) {
        if (step == "idle")
            rig.watcher.userIdle();
        else if (step == "active")
            rig.watcher.userActive();
        else if (step == "inhibit" || step == "release")
            rig.setInhibitor(step == "inhibit");
        else if (step == "lock" || step == "unlock")
            rig.setDesktopScreenSaver(step == "lock");
        else if (step == "simulate")
            rig.watcher.simulatedActivity();
        else if (step == "ended")
            rig.watcher.showEnded("exit code 0");
        else if (step == "fail")
            rig.failStart = true;
        else if (step == "stop")
            rig.watcher.stop();
        else if (step[0] == '+')
            rig.advance(milliseconds(std::stoi(step.substr(1))));
        else
            FAIL() << "no such step: " << step;
    }
}

TEST_P(IdleWatcherTest, startsTheShowWhenNothingHoldsItBack)
{
    WatcherRig rig;

    run(rig, GetParam().steps);

    EXPECT_EQ(rig.take(), GetParam().transcript);
}

// The wait runs from the release, not from the moment of idleness. In "inhibit +10000 release
// +50000 idle +10000" 50 of the 60 s have passed when idle comes, so the timer gets the remaining
// 10000. Released 60 s before, nothing remains and the show starts at once. "+59999" stops one
// millisecond short of the timer. The end of the desktop's lock, in contrast, starts the show
// without a wait.
INSTANTIATE_TEST_SUITE_P(Periods, IdleWatcherTest,
    ::testing::Values(
        Case{"idleStartsTheShow", "idle", "start"},
        Case{"theUserComingBackLeavesTheShowToEndItself", "idle active", "start"},
        Case{"eachIdlePeriodHasItsShow", "idle active ended idle active ended idle", "start, start, start"},
        Case{"aShowThatEndsWhileTheUserIsAwayIsNotStartedAgain", "idle ended +600000", "start"},
        Case{"...untilTheUserComesBackAndGoesAgain", "idle ended active idle", "start, start"},
        Case{"aFailedStartIsNotRetriedInThatPeriod", "fail idle +600000", "start, warn the show did not start: no such program"},
        Case{"activityWithoutIdleDoesNothing", "active active", ""},
        Case{"inhibitedIdleStartsNothing", "inhibit idle +600000", ""},
        Case{"theReleaseStartsTheIdleTimeAgain", "inhibit idle +5000 release +59999", "timer 60000"},
        Case{"...andTheShowStartsWhenItIsOver", "inhibit idle release +60000", "timer 60000, fired, start"},
        Case{"inputDuringThatWaitCancelsIt", "inhibit idle release +30000 active +60000", "timer 60000, cancel"},
        Case{"aReleaseBeforeIdleCountsFromTheRelease", "inhibit +10000 release +50000 idle +10000",
             "timer 10000, fired, start"},
        Case{"aReleaseLongBeforeIdleHoldsNothingBack", "inhibit release +60000 idle", "start"},
        Case{"anInhibitorDuringTheWaitHoldsTheShowAgain", "inhibit idle release +30000 inhibit +60000",
             "timer 60000, cancel"},
        Case{"aPlayerStillThereCountsAsARelease", "idle ended active simulate idle +60000", "start, timer 60000, fired, start"},
        Case{"anInhibitorTakenDuringTheShowLeavesItRunning", "idle inhibit", "start"},
        Case{"theDesktopsLockHoldsTheShowBack", "lock idle +600000", ""},
        Case{"...andItsEndLetsItStart", "lock idle unlock", "start"},
        Case{"theDesktopsLockEndsARunningShow", "idle lock", "start, stop"},
        Case{"stopEndsTheShow", "idle stop", "start, stop"},
        Case{"nothingStartsAfterStop", "stop idle", ""},
        Case{"stopCancelsTheWait", "inhibit idle release stop", "timer 60000, cancel"}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so the dots have to go. Names
        // must still differ without them.
        std::erase(name, '.');
        return name;
    });

TEST(IdleWatcherNotes, sayWhatHoldsTheShowBackOnce)
{
    WatcherRig rig;

    rig.setInhibitor(true);
    rig.watcher.userIdle();
    // Locking and unlocking while the film still holds the show back must add no note, since the
    // user has been told already that it waits.
    rig.setDesktopScreenSaver(true);
    rig.setDesktopScreenSaver(false);

    const std::vector<std::string> expected = {"inhibited: a film", "idle for 1 min", "the show waits: a film"};
    EXPECT_EQ(rig.notes, expected);
}

TEST(IdleWatcherStop, isTrueWhileAShowIsStillToEnd)
{
    WatcherRig rig;
    rig.watcher.userIdle();

    // The rig's stop() only writes a line and ends nothing, so the show counts as running until
    // showEnded() is called.
    EXPECT_TRUE(rig.watcher.stop());
    rig.watcher.showEnded("exit code 0");
    EXPECT_FALSE(rig.watcher.stop());
    // Still the last note after the second stop(), which therefore has nothing to say.
    EXPECT_EQ(rig.notes.back(), "the show ended: exit code 0");
}

}  // namespace
}  // namespace tavorine
