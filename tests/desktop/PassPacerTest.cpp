#include <gtest/gtest.h>

#include "desktop/PassPacer.h"

namespace tavorine {
namespace {

using namespace std::chrono_literals;
using Clock = PassPacer::Clock;

const Clock::duration kFrame = 16ms;
const Clock::time_point kStart = Clock::time_point{} + 1h;

TEST(PassPacerTest, animationPassesKeepAFixedRateWhateverTheyCost)
{
    PassPacer pacer(500, kFrame);
    Clock::time_point wake = pacer.nextPass(kStart, false);
    for (int i = 1; i <= 1000; ++i) {
        const Clock::time_point now = wake + std::chrono::microseconds(i % 4 * 450);
        wake = pacer.nextPass(now, true);
    }
    EXPECT_EQ(wake, kStart + kFrame + 1000 * 2ms);
}

TEST(PassPacerTest, aPassAfterAStillSceneWaitsADisplayFrame)
{
    PassPacer pacer(600, kFrame);
    EXPECT_EQ(pacer.nextPass(kStart, false), kStart + kFrame);
    EXPECT_EQ(pacer.nextPass(kStart + 5s, false), kStart + 5s + kFrame);
}

TEST(PassPacerTest, rateZeroIsUnpaced)
{
    PassPacer pacer(0, kFrame);
    EXPECT_EQ(pacer.nextPass(kStart, true), kStart);
    EXPECT_EQ(pacer.nextPass(kStart, false), kStart);
}

TEST(PassPacerTest, aLongStallIsNotMadeUpInABurst)
{
    PassPacer pacer(600, kFrame);
    Clock::time_point wake = pacer.nextPass(kStart, false);
    wake = pacer.nextPass(wake, true);
    const Clock::time_point late = wake + 1s;
    EXPECT_EQ(pacer.nextPass(late, true), late);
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
