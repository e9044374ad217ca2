#include <gtest/gtest.h>

#include <chrono>
#include <ratio>
#include <string>

#include "fakes/ShowRig.h"

namespace tavorine {
namespace {

using fakes::FakeClock;
using fakes::ShowRig;
using std::chrono::milliseconds;
using Pass = std::chrono::duration<std::int64_t, std::ratio<1, 600>>;

struct Pause {
    const char* name;
    std::int16_t howlong;
    std::int16_t factor;
    int hour;
    int minute;
    int second;
    int millisecond;
    long waits;          // passes that rest until the clock's next tick
    milliseconds rests;  // how long they rest together
};

ShowSettings atFactor(std::int16_t factor)
{
    ShowSettings settings = ShowRig::defaultSettings();
    settings.SSspeed = factor;
    return settings;
}

// How long since that time of day, across midnight too.
FakeClock::Duration since(ShowRig& rig, int hour, int minute, int second, int millisecond = 0)
{
    const FakeClock::Duration day = std::chrono::hours(24);
    const FakeClock::Duration then =
        std::chrono::hours(hour) + std::chrono::minutes(minute) + std::chrono::seconds(second) + milliseconds(millisecond);
    return (rig.clock.timeOfDay() - then + day) % day;
}

// A rest is as long as the clock says, in whole nanoseconds rounded up: one
// that starts a third of a nanosecond into a tick's nanosecond ends a little
// past the tick.
void expectShortlyAfter(FakeClock::Duration actual, FakeClock::Duration expected)
{
    EXPECT_GE(actual, expected);
    EXPECT_LT(actual - expected, std::chrono::nanoseconds(10));
}

class SleepTest : public ::testing::TestWithParam<Pause> {};

// The wait counts ticks of the clock sum, not time, and reads the sum before
// each pass: a pass that cannot end the wait rests until the next tick, and
// the pass that can is one pass of the pump.
TEST_P(SleepTest, sleepRestsUntilTheClockSumHasMovedFarEnough)
{
    const Pause& c = GetParam();
    ShowRig rig(atFactor(c.factor));
    rig.clock.set(c.hour, c.minute, c.second, milliseconds(c.millisecond));
    rig.transcript.setRecording(false);

    rig.show.sleep(c.howlong);

    EXPECT_EQ(rig.stage.waits(), c.waits);
    EXPECT_EQ(rig.stage.pumps(), c.waits + 1);
    EXPECT_EQ(since(rig, c.hour, c.minute, c.second, c.millisecond), c.rests + Pass(1));
}

INSTANTIATE_TEST_SUITE_P(Factors, SleepTest,
    ::testing::Values(
        Pause{"oneAtFactor10", 1, 10, 12, 34, 10, 0, 0, milliseconds(0)},
        Pause{"oneAtFactor15", 1, 15, 12, 34, 10, 0, 0, milliseconds(0)},
        Pause{"oneAtFactor25", 1, 25, 12, 34, 10, 0, 0, milliseconds(0)},
        Pause{"oneAtFactor50", 1, 50, 12, 34, 10, 0, 0, milliseconds(0)},
        Pause{"oneAtFactor100", 1, 100, 12, 34, 10, 0, 0, milliseconds(0)},
        Pause{"oneJustBeforeATick", 1, 10, 12, 34, 10, 999, 0, milliseconds(0)},
        Pause{"fiveAtFactor10WaitsFourTicks", 5, 10, 12, 34, 10, 0, 4, milliseconds(4000)},
        Pause{"fiveAtFactor15WaitsThreeTicks", 5, 15, 12, 34, 10, 0, 3, milliseconds(3000)},
        Pause{"fiveAtFactor25WaitsOneTick", 5, 25, 12, 34, 10, 0, 1, milliseconds(1000)},
        Pause{"fiveAtFactor50IsOnePass", 5, 50, 12, 34, 10, 0, 0, milliseconds(0)},
        Pause{"fiveAtFactor100IsOnePass", 5, 100, 12, 34, 10, 0, 0, milliseconds(0)},
        Pause{"fiveStartingMidSecond", 5, 10, 12, 34, 10, 500, 4, milliseconds(3500)},
        Pause{"oneTickComesAfterAMillisecond", 5, 25, 12, 34, 10, 999, 1, milliseconds(1)},
        // The sum falls by 58 as the minute turns, by 117 at the full hour
        // and by 141 at midnight: a jump that ends the wait early.
        Pause{"fiveEndsAtTheMinute", 5, 10, 12, 34, 58, 0, 2, milliseconds(2000)},
        Pause{"fiveEndsAtTheHour", 5, 10, 12, 59, 58, 0, 2, milliseconds(2000)},
        Pause{"fiveEndsAtMidnight", 5, 10, 23, 59, 58, 0, 2, milliseconds(2000)}),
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
// do it themselves. An event ends the wait it comes in.
TEST(SleepStopTest, mouseMovedAwayDuringSleepEndsItWithThatPass)
{
    ShowRig rig(atFactor(10));
    rig.clock.set(12, 34, 10);
    rig.stage.setEvents(&rig.show);
    rig.stage.moveMouseAt(2, 3000, 2000);
    rig.stage.moveMouseAt(4, 3015, 2000);
    rig.transcript.setRecording(false);

    rig.show.sleep(5);

    EXPECT_EQ(rig.stage.pumps(), 4);
    EXPECT_TRUE(rig.show.QuitIt());
    expectShortlyAfter(since(rig, 12, 34, 12), Pass(1));
}

TEST(SleepStopTest, clickDuringSleepEndsItWithThatPass)
{
    ShowRig rig(atFactor(10));
    rig.stage.setEvents(&rig.show);
    rig.stage.clickPictureAt(3);
    rig.transcript.setRecording(false);

    rig.show.sleep(5);

    EXPECT_EQ(rig.stage.pumps(), 3);
    EXPECT_TRUE(rig.show.QuitIt());
}

// The events cut two rests short; the pause still ends at its tick.
TEST(SleepStopTest, mouseRestingOnItsFirstPlaceLetsSleepRunOut)
{
    ShowRig rig(atFactor(10));
    rig.stage.setEvents(&rig.show);
    rig.stage.moveMouseAt(2, 3000, 2000);
    rig.stage.moveMouseAt(3, 3000, 2000);
    rig.clock.set(12, 34, 10);
    rig.transcript.setRecording(false);

    rig.show.sleep(5);

    EXPECT_EQ(rig.stage.waits(), 6);
    EXPECT_EQ(rig.stage.pumps(), 7);
    expectShortlyAfter(since(rig, 12, 34, 14), Pass(1));
    EXPECT_FALSE(rig.show.QuitIt());
}

}  // namespace
}  // namespace tavorine
