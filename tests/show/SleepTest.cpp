#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "fakes/ShowRig.h"

namespace tavorine {
namespace {

using fakes::ShowRig;
using std::chrono::milliseconds;

struct Pause {
    const char* name;
    std::int16_t howlong;
    std::int16_t factor;
    int hour;
    int minute;
    int second;
    int millisecond;
    long passes;
};

ShowSettings atFactor(std::int16_t factor)
{
    ShowSettings settings = ShowRig::defaultSettings();
    settings.SSspeed = factor;
    return settings;
}

class SleepTest : public ::testing::TestWithParam<Pause> {};

// Passes of 1/600 s: the wait counts ticks of the clock sum, not time, and
// reads the sum before each pass of the pump.
TEST_P(SleepTest, sleepRunsPassesUntilTheClockSumHasMovedFarEnough)
{
    const Pause& c = GetParam();
    ShowRig rig(atFactor(c.factor));
    rig.clock.set(c.hour, c.minute, c.second, milliseconds(c.millisecond));
    rig.transcript.setRecording(false);

    rig.show.sleep(c.howlong);

    EXPECT_EQ(rig.stage.pumps(), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Factors, SleepTest,
    ::testing::Values(
        Pause{"oneAtFactor10", 1, 10, 12, 34, 10, 0, 1},
        Pause{"oneAtFactor15", 1, 15, 12, 34, 10, 0, 1},
        Pause{"oneAtFactor25", 1, 25, 12, 34, 10, 0, 1},
        Pause{"oneAtFactor50", 1, 50, 12, 34, 10, 0, 1},
        Pause{"oneAtFactor100", 1, 100, 12, 34, 10, 0, 1},
        Pause{"oneJustBeforeATick", 1, 10, 12, 34, 10, 999, 1},
        Pause{"fiveAtFactor10WaitsFourTicks", 5, 10, 12, 34, 10, 0, 2401},
        Pause{"fiveAtFactor15WaitsThreeTicks", 5, 15, 12, 34, 10, 0, 1801},
        Pause{"fiveAtFactor25WaitsOneTick", 5, 25, 12, 34, 10, 0, 601},
        Pause{"fiveAtFactor50IsOnePass", 5, 50, 12, 34, 10, 0, 1},
        Pause{"fiveAtFactor100IsOnePass", 5, 100, 12, 34, 10, 0, 1},
        Pause{"fiveStartingMidSecond", 5, 10, 12, 34, 10, 500, 2101},
        Pause{"oneTickComesAfterAMillisecond", 5, 25, 12, 34, 10, 999, 2},
        // The sum falls by 58 as the minute turns, by 117 at the full hour
        // and by 141 at midnight: a jump that ends the wait early.
        Pause{"fiveEndsAtTheMinute", 5, 10, 12, 34, 58, 0, 1201},
        Pause{"fiveEndsAtTheHour", 5, 10, 12, 59, 58, 0, 1201},
        Pause{"fiveEndsAtMidnight", 5, 10, 23, 59, 58, 0, 1201}),
    [](const ::testing::TestParamInfo<Pause>& info) { return std::string(info.param.name); });

TEST(SleepStopTest, sleepWithAStopAlreadyRequestedIsOnePass)
{
    for (const std::int16_t howlong : {1, 5}) {
        SCOPED_TRACE(howlong);
        ShowRig rig(atFactor(10));
        rig.show.pictureClicked();

        rig.show.sleep(howlong);

        EXPECT_EQ(rig.stage.pumps(), 1);
    }
}

// Outside ss() nobody has wired the stage's events to the show: these tests
// do it themselves.
TEST(SleepStopTest, mouseMovedAwayDuringSleepEndsItWithThatPass)
{
    ShowRig rig(atFactor(10));
    rig.stage.setEvents(&rig.show);
    rig.stage.moveMouseAt(100, 3000, 2000);
    rig.stage.moveMouseAt(250, 3015, 2000);
    rig.transcript.setRecording(false);

    rig.show.sleep(5);

    EXPECT_EQ(rig.stage.pumps(), 250);
    EXPECT_TRUE(rig.show.QuitIt());
}

TEST(SleepStopTest, clickDuringSleepEndsItWithThatPass)
{
    ShowRig rig(atFactor(10));
    rig.stage.setEvents(&rig.show);
    rig.stage.clickPictureAt(1000);
    rig.transcript.setRecording(false);

    rig.show.sleep(5);

    EXPECT_EQ(rig.stage.pumps(), 1000);
}

TEST(SleepStopTest, mouseRestingOnItsFirstPlaceLetsSleepRunOut)
{
    ShowRig rig(atFactor(10));
    rig.stage.setEvents(&rig.show);
    rig.stage.moveMouseAt(100, 3000, 2000);
    rig.stage.moveMouseAt(250, 3000, 2000);
    rig.clock.set(12, 34, 10);
    rig.transcript.setRecording(false);

    rig.show.sleep(5);

    EXPECT_EQ(rig.stage.pumps(), 2401);
    EXPECT_FALSE(rig.show.QuitIt());
}

}  // namespace
}  // namespace tavorine
