#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "desktop/PassPacer.h"

namespace tavorine {
namespace {

using namespace std::chrono_literals;
using Clock = PassPacer::Clock;

const Clock::duration kFrame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
const Clock::duration kPeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 600));
const Clock::time_point kStart = Clock::time_point{} + 1h;

struct Next {
    bool closesFrame;
    Clock::time_point wake;
};

// A pass that ended at `now`, as the stage runs one.
Next passAt(PassPacer& pacer, Clock::time_point now, bool stepped)
{
    if (!pacer.afterPass(stepped))
        return {false, {}};
    return {true, pacer.closeFrame(now)};
}

// What a run of steps through the pacer came to, on a clock that moves only
// by what each pass costs and by the sleeps the pacer asks for.
struct Timeline {
    Clock::time_point now;
    std::vector<int> frames;  // the passes of each frame
    int sleeps = 0;           // frames closed with a wake still ahead
};

Timeline runSteps(PassPacer& pacer, int passes, const std::function<Clock::duration(int)>& cost)
{
    Timeline timeline;
    timeline.now = kStart;
    pacer.restart(kStart);
    int inFrame = 0;
    for (int i = 0; i < passes; ++i) {
        timeline.now += cost(i);
        ++inFrame;
        const Next next = passAt(pacer, timeline.now, true);
        if (!next.closesFrame)
            continue;
        timeline.frames.push_back(std::exchange(inFrame, 0));
        if (next.wake > timeline.now) {
            timeline.now = next.wake;
            ++timeline.sleeps;
        }
    }
    return timeline;
}

int most(const std::vector<int>& values)
{
    return *std::max_element(values.begin(), values.end());
}

TEST(PassPacerTest, theStepsOfAFrameRunBackToBackThenOneSleepToTheNextFrame)
{
    PassPacer pacer(600, kFrame);
    const Timeline timeline = runSteps(pacer, 6000, [](int) { return 20us; });
    EXPECT_EQ(timeline.frames, std::vector<int>(600, 10));
    EXPECT_EQ(timeline.sleeps, 600);
    EXPECT_EQ(timeline.now, kStart + 6000 * kPeriod);
}

// 500 steps a second on frames of 16 ms: eight in most frames, seven or
// eight around the end of each, the average rate exact.
TEST(PassPacerTest, theStepRateHoldsWhateverThePassesCost)
{
    struct Case {
        double rate;
        Clock::duration frame;
    };
    for (const Case& c : {Case{600, kFrame}, Case{500, 16ms}, Case{120, 7ms}}) {
        SCOPED_TRACE(c.rate);
        PassPacer pacer(c.rate, c.frame);
        const int passes = static_cast<int>(c.rate * 10);
        const Timeline timeline = runSteps(pacer, passes, [](int i) { return std::chrono::microseconds(i % 4 * 450); });
        const double expected = passes / c.rate;
        EXPECT_NEAR(std::chrono::duration<double>(timeline.now - kStart).count(), expected, 1e-3);
        EXPECT_LE(most(timeline.frames), std::max(1, static_cast<int>(c.rate * std::chrono::duration<double>(c.frame).count() + 1)));
    }
}

// Passes of 3 ms against a rate of 600 a second: nothing sleeps, the steps
// come at the pace the machine manages, and a frame still shows no more than
// ten of them.
TEST(PassPacerTest, aSlowMachineRunsSlowerWithoutBunchingSteps)
{
    PassPacer pacer(600, kFrame);
    const Timeline timeline = runSteps(pacer, 3000, [](int) { return 3ms; });
    EXPECT_EQ(timeline.sleeps, 0);
    EXPECT_EQ(timeline.now - kStart, 3000 * 3ms);
    EXPECT_EQ(most(timeline.frames), 10);
    EXPECT_EQ(timeline.frames.size(), 300u);
}

// A pass that took a second (a picture decoding, say) is made up for by the
// rest of its frame only: the pacer does not rush a second's steps through.
TEST(PassPacerTest, aStallIsMadeUpForByAtMostAFrame)
{
    PassPacer pacer(600, kFrame);
    const Timeline timeline = runSteps(pacer, 1200, [](int i) { return i == 304 ? 1s : 20us; });
    const Clock::time_point paced = kStart + 1200 * kPeriod + 1s;
    EXPECT_LE(timeline.now, paced + 20us);
    EXPECT_GE(timeline.now, paced - kFrame - 20us);
    EXPECT_LE(most(timeline.frames), 10);
}

TEST(PassPacerTest, aPassThatChangedNothingClosesItsFrame)
{
    PassPacer pacer(600, kFrame);
    pacer.restart(kStart);
    EXPECT_FALSE(passAt(pacer, kStart + 10us, true).closesFrame);
    const Next still = passAt(pacer, kStart + 20us, false);
    EXPECT_TRUE(still.closesFrame);
    EXPECT_EQ(still.wake, kStart + kFrame);
    // Still passes one after another come one a frame.
    const Next again = passAt(pacer, still.wake + 10us, false);
    EXPECT_TRUE(again.closesFrame);
    EXPECT_EQ(again.wake, kStart + 2 * kFrame);
}

TEST(PassPacerTest, theFirstPassAndAPassAfterAWaitOpenAFrameAtOnce)
{
    PassPacer pacer(600, kFrame);
    const Next first = passAt(pacer, kStart, true);
    EXPECT_TRUE(first.closesFrame);
    EXPECT_EQ(first.wake, kStart);
    const Clock::time_point woken = kStart + 3s;
    pacer.restart(woken);
    for (int i = 1; i < 10; ++i)
        EXPECT_FALSE(passAt(pacer, woken + i * 10us, true).closesFrame) << i;
    const Next tenth = passAt(pacer, woken + 100us, true);
    EXPECT_TRUE(tenth.closesFrame);
    EXPECT_EQ(tenth.wake, woken + 10 * kPeriod);
}

TEST(PassPacerTest, rateZeroIsUnpaced)
{
    PassPacer pacer(0, kFrame);
    for (const bool stepped : {true, false, true}) {
        const Next next = passAt(pacer, kStart, stepped);
        EXPECT_TRUE(next.closesFrame);
        EXPECT_EQ(next.wake, kStart);
    }
}

TEST(PassPacerTest, rateComesFromTheEnvironment)
{
    struct Case {
        const char* text;
        double rate;
    };
    const Case cases[] = {{nullptr, 600}, {"", 600}, {"120", 120}, {"0", 0}, {"fast", 600}, {"-5", 600}};
    for (const Case& c : cases) {
        if (c.text)
            setenv("TAVORINE_PASS_RATE", c.text, 1);
        else
            unsetenv("TAVORINE_PASS_RATE");
        EXPECT_EQ(PassPacer::rateFromEnvironment(), c.rate) << (c.text ? c.text : "unset");
    }
    unsetenv("TAVORINE_PASS_RATE");
}

}  // namespace
}  // namespace tavorine
