/*
 * Runs runJobs over several thread and job counts, checking how many jobs ran and what was last
 * reported done, then checks that a stop request keeps new jobs from starting. A separate test
 * pins the wording of ProgressLine::text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "pack/ParallelJobs.h"
#include "pack/ProgressLine.h"

namespace tavorine {
namespace {

TEST(ParallelJobs, runsEachJobOnceWhateverTheThreads)
{
    for (const int threads : {0, 1, 3, 64}) {
        for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(50)}) {
            std::vector<std::atomic<int>> runs(count);
            // No count here is 99, so even with zero jobs a final report of 0 has to come.
            std::size_t lastTick = 99;
            const std::size_t ran = runJobs(
                count, threads, [&](std::size_t i) { ++runs[i]; }, [] { return false; },
                [&](std::size_t done) { lastTick = done; });
            EXPECT_EQ(ran, count);
            EXPECT_EQ(lastTick, count);
            for (const auto& run : runs)
                EXPECT_EQ(run, 1);
        }
    }
}

TEST(ParallelJobs, startsNoJobOnceStopped)
{
    std::atomic<int> started{0};
    const std::size_t ran = runJobs(
        100, 4, [&](std::size_t) { ++started; }, [&] { return started >= 10; }, [](std::size_t) {});
    EXPECT_EQ(ran, std::size_t(started));
    // Each thread may have been past its check when the tenth began.
    EXPECT_GE(started, 10);
    // With four threads, three others can be between check and increment when the tenth starts: 10
    // + 3 = 13.
    EXPECT_LE(started, 13);
}

TEST(ProgressLine, countsThePictureUnderWayAndEstimatesTheRest)
{
    using namespace std::chrono_literals;
    EXPECT_EQ(ProgressLine::text(0, 200, 0s), "picture 1 of 200");
    // 50 pictures in 10 s is 0.2 s each, so the 150 left take 30 s.
    EXPECT_EQ(ProgressLine::text(50, 200, 10s), "picture 51 of 200, about 30 s left");
    EXPECT_EQ(ProgressLine::text(10, 200, 10s), "picture 11 of 200, about 3 min left");
    EXPECT_EQ(ProgressLine::text(199, 200, 100s), "picture 200 of 200, about 1 s left");
    EXPECT_EQ(ProgressLine::text(200, 200, 100s), "picture 200 of 200");
}

}  // namespace
}  // namespace tavorine
