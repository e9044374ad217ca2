/*
 * Tests the fakes that the show tests rest on: the clock, the stage with its scripted events, the
 * random source, the music device and the transcript they write to. The stage drives the clock: a
 * pump delivers the events due in that pass and then moves time on, while a wait may last longer.
 * The exact times, counts and refusals pinned here are what let other tests script an event by
 * pass number and compare transcripts line by line.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ratio>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/FakeClock.h"
#include "fakes/FakeMusicDevice.h"
#include "fakes/FakeStage.h"
#include "fakes/ScriptedRandom.h"
#include "fakes/Transcript.h"

namespace tavorine {
namespace {

using namespace fakes;
using Lines = std::vector<std::string>;
using Pass = std::chrono::duration<std::int64_t, std::ratio<1, 600>>;

// Adds the three clock readings. The sum rises by one with each second but drops when a minute
// turns, so it cannot serve as a running count of time.
int sum(FakeClock& clock)
{
    return clock.hour() + clock.minute() + clock.second();
}

// One pass of 1/600 second is 1,666,666.67 nanoseconds. A clock that cut each pass to whole
// nanoseconds would still be short of the second after 600 of them, so this also checks that the
// fractions are kept.
TEST(FakeClockTest, sixHundredPassesMakeExactlyOneSecond)
{
    FakeClock clock;
    clock.set(12, 34, 10);
    for (int i = 0; i < 599; ++i)
        clock.advance(Pass(1));
    EXPECT_EQ(clock.second(), 10);
    clock.advance(Pass(1));
    EXPECT_EQ(clock.second(), 11);
    EXPECT_EQ(clock.timeOfDay(), std::chrono::hours(12) + std::chrono::minutes(34) + std::chrono::seconds(11));
}

struct Turn {
    const char* name;
    int hour;
    int minute;
    int second;
    // The sum before the tick minus the sum after it, so a normal tick, which adds one, gives -1.
    int fall;
};

class ClockSumTest : public ::testing::TestWithParam<Turn> {};

TEST_P(ClockSumTest, clockSumFallsWhenTheMinuteTurns)
{
    const Turn& c = GetParam();
    FakeClock clock;
    clock.set(c.hour, c.minute, c.second);
    const int before = sum(clock);
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(before - sum(clock), c.fall);
}

// At the hour, 12 + 59 + 59 = 130 becomes 13 + 0 + 0, a fall of 117. At midnight 23 + 59 + 59 =
// 141 becomes 0, the largest possible fall.
INSTANTIATE_TEST_SUITE_P(Turns, ClockSumTest,
    ::testing::Values(
        Turn{"withinTheMinute", 12, 34, 10, -1},
        Turn{"minute", 12, 34, 59, 58},
        Turn{"hour", 12, 59, 59, 117},
        Turn{"midnight", 23, 59, 59, 141}),
    [](const ::testing::TestParamInfo<Turn>& info) { return std::string(info.param.name); });

TEST(FakeClockTest, clockRefusesWhatIsNoTimeOfDay)
{
    FakeClock clock;
    EXPECT_THROW(clock.set(24, 0, 0), std::out_of_range);
    EXPECT_THROW(clock.set(0, 60, 0), std::out_of_range);
    // A fraction of 1000 ms is already the next second, so it is refused like an hour of 24. Time
    // cannot run backwards either.
    EXPECT_THROW(clock.set(0, 0, 0, std::chrono::milliseconds(1000)), std::out_of_range);
    EXPECT_THROW(clock.advance(-Pass(1)), std::invalid_argument);
}

// The rest of the second, rounded up to whole nanoseconds: a wait that long
// never ends before the tick.
TEST(FakeClockTest, untilNextSecondIsTheRestOfTheSecondRoundedUp)
{
    FakeClock clock;
    clock.set(12, 34, 10);
    // On the tick itself a full second remains, not zero; a wait of zero length would be refused
    // by the stage.
    EXPECT_EQ(clock.untilNextSecond(), std::chrono::seconds(1));
    clock.set(12, 34, 10, std::chrono::milliseconds(999));
    EXPECT_EQ(clock.untilNextSecond(), std::chrono::milliseconds(1));
    clock.set(12, 34, 10);
    clock.advance(Pass(1));
    const std::chrono::nanoseconds rest = clock.untilNextSecond();
    // 1,000,000,000 - 1,666,666.67 leaves 998,333,333.33, rounded up to 998,333,334. One
    // nanosecond less stops a third of a nanosecond short of the tick, which the next lines check
    // from both sides.
    EXPECT_EQ(rest, std::chrono::nanoseconds(998'333'334));
    clock.advance(rest - std::chrono::nanoseconds(1));
    EXPECT_EQ(clock.second(), 10);
    clock.advance(std::chrono::nanoseconds(1));
    EXPECT_EQ(clock.second(), 11);
}

// Notes each event with the clock's second at the moment it is heard, which shows whether the
// event came before or after the clock moved on. It asks for no stop.
class Listener : public StageEvents {
public:
    explicit Listener(FakeClock& clock) : clock_(clock) {}
    void mouseMoved(float x, float y) override
    {
        heard.push_back("move " + Transcript::number(x) + "," + Transcript::number(y) + " at "
                        + std::to_string(clock_.second()));
    }
    void pictureClicked() override { heard.push_back("click at " + std::to_string(clock_.second())); }
    bool stopRequested() override { return false; }
    Lines heard;

private:
    FakeClock& clock_;
};

// A stage at 12:34:10 whose events a listener hears.
class FakeStageEventsTest : public ::testing::Test {
protected:
    FakeStageEventsTest()
    {
        clock.set(12, 34, 10);
        // Safe to hand out here because all members are built before the constructor's body runs.
        stage.setEvents(&listener);
    }

    Transcript transcript;
    FakeClock clock;
    // Declared after the transcript and the clock, since it is built from both and members are
    // constructed in the order of declaration.
    FakeStage stage{transcript, clock};
    Listener listener{clock};
};

// With passes of one second, passes 1, 2 and 3 begin at 10, 11 and 12. The move of pass 2 is heard
// at 11 and the click of pass 3 at 12; the clock then stands at 13.
TEST_F(FakeStageEventsTest, scriptedEventsArriveInTheirPassBeforeTheClockMovesOn)
{
    stage.setPassDuration(std::chrono::seconds(1));
    stage.moveMouseAt(2, 30, 45);
    stage.clickPictureAt(3);

    for (int i = 0; i < 3; ++i)
        stage.pump();

    EXPECT_EQ(listener.heard, (Lines{"move 30,45 at 11", "click at 12"}));
    EXPECT_EQ(transcript.lines(), (Lines{"pump", "pump", "mouse 30,45", "pump", "click"}));
    EXPECT_EQ(clock.second(), 13);
}

TEST_F(FakeStageEventsTest, aWaitLastsAsLongAsItMayUnlessAnEventComesInIt)
{
    // Waits take pass numbers like pumps, so the second wait is pass 2 and meets the click.
    stage.clickPictureAt(2);

    stage.pumpWaiting(std::chrono::milliseconds(250));
    const FakeClock::Duration before = clock.timeOfDay();
    stage.pumpWaiting(std::chrono::milliseconds(900));

    EXPECT_EQ(before, std::chrono::hours(12) + std::chrono::minutes(34) + std::chrono::seconds(10)
                          + std::chrono::milliseconds(250));
    // The click cuts the allowed 900 ms down to one ordinary pass, whereas the first wait used all
    // of its 250 ms.
    EXPECT_EQ(clock.timeOfDay() - before, Pass(1));
    EXPECT_EQ(listener.heard, Lines{"click at 10"});
    EXPECT_EQ(transcript.lines(), (Lines{"wait", "wait", "click"}));
    // A wait counts in both totals. A wait of zero is refused because it would let no time go by.
    EXPECT_EQ(stage.pumps(), 2);
    EXPECT_EQ(stage.waits(), 2);
    EXPECT_THROW(stage.pumpWaiting(std::chrono::nanoseconds(0)), std::invalid_argument);
}

TEST(FakeStageTest, eventsWithoutAListenerAreMarkedUnheard)
{
    Transcript transcript;
    FakeClock clock;
    FakeStage stage(transcript, clock);
    stage.moveMouseAt(1, 30, 45);
    stage.clickPictureAt(1);

    stage.pump();

    // The events are still written down, so an event that reached nobody shows up in a transcript
    // instead of vanishing.
    EXPECT_EQ(transcript.lines(), (Lines{"pump", "mouse 30,45 unheard", "click unheard"}));
}

TEST(FakeStageTest, loadingSetsThePictureSizeAndAFailureKeepsIt)
{
    Transcript transcript;
    FakeClock clock;
    FakeStage stage(transcript, clock);
    stage.addPicture("/a.1", 6000, 4000);
    stage.addUnreadablePicture("/a.2", "broken");

    EXPECT_TRUE(stage.loadPicture("/a.1").loaded);
    const Stage::LoadResult broken = stage.loadPicture("/a.2");
    const Stage::LoadResult missing = stage.loadPicture("/a.3");

    EXPECT_FALSE(broken.loaded);
    EXPECT_EQ(broken.reason, "broken");
    EXPECT_FALSE(missing.loaded);
    EXPECT_EQ(stage.picture().width(), 6000);
    EXPECT_EQ(stage.picture().height(), 4000);
    // Loading sets the size but does not show the picture. A file that is known but unreadable and
    // one that was never added both fail without touching the size.
    EXPECT_FALSE(stage.picture().visible());
    EXPECT_EQ(transcript.lines(), (Lines{"load /a.1", "pic.Width = 6000", "pic.Height = 4000",
                                         "load /a.2 failed: broken", "load /a.3 failed: no such file"}));
}

TEST(FakeStageTest, pumpsAreCountedWithRecordingOffAndLimited)
{
    Transcript transcript;
    FakeClock clock;
    FakeStage stage(transcript, clock);
    transcript.setRecording(false);
    stage.setPumpLimit(3);

    for (int i = 0; i < 3; ++i)
        stage.pump();

    EXPECT_EQ(stage.pumps(), 3);
    EXPECT_TRUE(transcript.lines().empty());
    // The fourth pass exceeds the limit and throws, which ends a loop that would otherwise pump
    // forever. The count must not depend on the transcript, which is switched off here.
    EXPECT_THROW(stage.pump(), std::runtime_error);
    // Pass 3 is already over, so an action scheduled for it could never run.
    EXPECT_THROW(stage.atPass(3, [] {}), std::invalid_argument);
}

TEST(ScriptedRandomTest, queuedDrawsComeFirstThenTheSeededGeneratorsOwn)
{
    Transcript transcript;
    ScriptedRandom random(transcript, 7);
    // Has the same seed but no queue, so its first draw is what the other generator must give once
    // its queue is empty.
    ScriptedRandom twin(transcript, 7);
    random.queue({0.25, 0.75});

    EXPECT_EQ(random.draw(), 0.25);
    random.reseed();
    EXPECT_EQ(random.draw(), 0.75);
    const double fallback = random.draw();
    // Equality shows that neither the two queued draws nor the reseed moved the seeded generator
    // along.
    EXPECT_EQ(fallback, twin.draw());
    EXPECT_GE(fallback, 0.0);
    EXPECT_LT(fallback, 1.0);
    EXPECT_EQ(random.reseeds(), 1);
    EXPECT_EQ(random.draws(), 3);
    // The first two lines come before the twin writes to the shared transcript.
    EXPECT_EQ(transcript.lines()[0], "draw 0.25");
    EXPECT_EQ(transcript.lines()[1], "reseed");
    // Queued draws must lie from 0 up to but not including 1, like real ones.
    EXPECT_THROW(random.queue(1.0), std::out_of_range);
    EXPECT_THROW(random.queue(-0.1), std::out_of_range);
}

TEST(FakeMusicDeviceTest, modeFollowsOpenPlayEndAndClose)
{
    Transcript transcript;
    FakeMusicDevice music(transcript);
    // Each call reads the mode once, which matters for the count of reads at the end.
    const auto modeAfter = [&](const char* command) {
        music.command(command);
        return music.mode();
    };

    EXPECT_EQ(music.mode(), 524);
    EXPECT_EQ(modeAfter("Open"), 525);
    EXPECT_EQ(modeAfter("Play"), 526);
    music.endTune();
    // A tune that has ended leaves the device open, so it goes back to 525 and not to 524.
    EXPECT_EQ(music.mode(), 525);
    EXPECT_EQ(modeAfter("Close"), 524);
    EXPECT_FALSE(music.command("Play"));
    music.setOpenFails(true);
    EXPECT_FALSE(music.command("Open"));
    EXPECT_EQ(music.mode(), 524);
    // Three direct reads and three through modeAfter. Commands that are refused or fail do not add
    // to the count.
    EXPECT_EQ(music.modeReads(), 6);
}

}  // namespace
}  // namespace tavorine
