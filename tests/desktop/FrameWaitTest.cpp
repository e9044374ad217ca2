#include <gtest/gtest.h>

#include <unistd.h>

#include "desktop/FrameWait.h"

namespace tavorine {
namespace {

using Clock = FrameWait::Clock;

Clock::time_point soon()
{
    return Clock::now() + std::chrono::milliseconds(2);
}

class FrameWaitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe(pipe_), 0); }
    void TearDown() override
    {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }

    // Whether each of `frames` frames runs the window events.
    std::vector<bool> frames(FrameWait& wait, int frames)
    {
        std::vector<bool> run;
        for (int i = 0; i < frames; ++i)
            run.push_back(wait.until(soon()));
        return run;
    }

    int pipe_[2] = {-1, -1};
};

TEST_F(FrameWaitTest, withNothingToWatchEveryFrameRunsTheEvents)
{
    FrameWait wait({});
    EXPECT_EQ(frames(wait, 3), std::vector<bool>(3, true));
}

// Left alone, the events run every sixth frame, for whatever came some way
// the wait does not watch.
TEST_F(FrameWaitTest, aQuietDisplayRunsTheEventsEverySixthFrame)
{
    FrameWait wait({pipe_[0]});
    const std::vector<bool> expected{false, false, false, false, false, true, false, false, false, false, false, true};
    EXPECT_EQ(frames(wait, 12), expected);
}

// The frame in which a descriptor has something and the one after run the
// events; the frame is slept to its end all the same. The watch runs on a
// thread of its own: the frame is long enough for it to see the word on a
// busy machine.
TEST_F(FrameWaitTest, aWordFromTheDisplayRunsTheEventsThatFrameAndTheNext)
{
    FrameWait wait({-1, pipe_[0]});
    EXPECT_FALSE(wait.until(soon()));
    ASSERT_EQ(::write(pipe_[1], "x", 1), 1);
    const Clock::time_point wake = Clock::now() + std::chrono::milliseconds(500);
    EXPECT_TRUE(wait.until(wake));
    EXPECT_GE(Clock::now(), wake);
    char byte;
    ASSERT_EQ(::read(pipe_[0], &byte, 1), 1);
    const std::vector<bool> after{true, false, false, false, false, false, true};
    EXPECT_EQ(frames(wait, 7), after);
}

}  // namespace
}  // namespace tavorine
