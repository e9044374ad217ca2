/*
 * Drives MoveIt against a fake stage and checks how a picture leaves or enters the screen. Each
 * test places the picture, then sets the step, queues random draws or requests a stop as it needs,
 * all before the call; afterwards it compares step counts, the final position or the whole
 * transcript of writes, draws and passes. In these cases a picture placed at a positive left is
 * sent out, and one at a zero or negative left is brought in. Expected numbers rest on a screen of
 * 28800 by 21600 twips unless a test sets another size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "fakes/TransitionRig.h"
#include "show/Transitions.h"

namespace tavorine {
namespace {

using fakes::TransitionRig;
using Lines = std::vector<std::string>;

// One exit and where it must end. Only the coordinate along the path may change, so the other end
// value equals its start; steps has to match both the host's count and the passes pumped, as each
// move is followed by one pass.
struct SlideExit {
    const char* name;
    const char* where;
    double step;
    float width;
    float height;
    float left;
    float top;
    int steps;
    float endLeft;
    float endTop;
};

class SlideExitTest : public ::testing::TestWithParam<SlideExit> {
protected:
    TransitionRig rig;
};

// The loop goes on while the corner has not yet passed the bound, equality
// included, so every exit ends with the corner past it by at most one step.
TEST_P(SlideExitTest, exitStepsUntilTheCornerIsPastTheBoundThenHides)
{
    const SlideExit& c = GetParam();
    rig.placePicture(c.left, c.top, c.width, c.height);
    rig.stage.picture().show();
    rig.host.setSlideStep(c.step);

    MoveIt(rig.host, "pic", c.where);

    const Element& pic = rig.stage.picture();
    EXPECT_EQ(rig.host.steps(), c.steps);
    EXPECT_EQ(rig.stage.pumps(), c.steps);
    EXPECT_EQ(pic.left(), c.endLeft);
    EXPECT_EQ(pic.top(), c.endTop);
    EXPECT_FALSE(pic.visible());
    // A named direction leaves nothing to chance on the way out, so an exit that touched the
    // generator would shift the draws of whatever runs next.
    EXPECT_EQ(rig.random.draws(), 0);
    EXPECT_EQ(rig.random.reseeds(), 0);
}

// From 100 in steps of 100, the 61st step lands on -6000, which equals the bound, so a 62nd goes
// on to -6100. In steps of 15 from 1000, 466 steps reach -5990 and the 467th ends at -6005. A
// start at 21599 is still short of 21600 and takes one step.
INSTANTIATE_TEST_SUITE_P(Directions, SlideExitTest,
    ::testing::Values(
        SlideExit{"leftPassesMinusWidth", "left", 100, 6000, 4000, 100, 100, 62, -6100, 100},
        SlideExit{"leftOvershootsByLessThanAStep", "left", 15, 6000, 4000, 1000, 100, 467, -6005, 100},
        SlideExit{"rightPassesScreenWidth", "right", 100, 6000, 4000, 100, 100, 288, 28900, 100},
        SlideExit{"rightOvershootsByLessThanAStep", "right", 15, 6000, 4000, 28700, 100, 7, 28805, 100},
        SlideExit{"topPassesMinusHeight", "top", 100, 6000, 4000, 100, 100, 42, 100, -4100},
        SlideExit{"downPassesScreenHeight", "down", 100, 6000, 4000, 100, 100, 216, 100, 21700},
        SlideExit{"downFromTheLastTwip", "down", 25, 6000, 4000, 100, 21599, 1, 100, 21624}),
    [](const ::testing::TestParamInfo<SlideExit>& info) { return std::string(info.param.name); });

// A width of 200 puts the bound at -200. The picture lands exactly there on its third step and
// still takes a fourth, to -300, before it is hidden.
TEST(SlideTest, exitMovesFirstThenWaitsOnePassAndPassesThroughTheBound)
{
    TransitionRig rig;
    rig.placePicture(100, 50, 200, 150);
    rig.host.setSlideStep(100);

    MoveIt(rig.host, "pic", "left");

    EXPECT_EQ(rig.transcript.lines(), (Lines{"pic.Left = 0", "pump", "pic.Left = -100", "pump", "pic.Left = -200",
                                             "pump", "pic.Left = -300", "pump", "pic.hide"}));
}

// The stop is looked at before the first move, so no coordinate is written and no pass runs.
// Hiding does not depend on the loop having run.
TEST(SlideTest, exitWithAStopAlreadyRequestedHidesAtOnce)
{
    for (const char* where : {"left", "right", "top", "down"}) {
        SCOPED_TRACE(where);
        TransitionRig rig;
        rig.placePicture(11400, 8800, 6000, 4000);
        rig.host.requestStop();

        MoveIt(rig.host, "pic", where);

        EXPECT_EQ(rig.transcript.lines(), Lines{"pic.hide"});
    }
}

// The stop arrives in the third pass, after the third move has been written, so that move stays:
// 11400 + 3 * 10 = 11430. The picture is hidden although it is still well inside the screen.
TEST(SlideTest, exitEndsAfterTheStepDuringWhichAStopCame)
{
    TransitionRig rig;
    rig.placePicture(11400, 8800, 6000, 4000);
    rig.host.setSlideStep(10);
    rig.stage.atPass(3, [&] { rig.host.requestStop(); });

    MoveIt(rig.host, "pic", "right");

    EXPECT_EQ(rig.host.steps(), 3);
    EXPECT_EQ(rig.stage.picture().left(), 11430);
    EXPECT_FALSE(rig.stage.picture().visible());
}

// Two steps bring the picture to 700 before the screen shrinks to 1000; it then passes 1000 and
// ends at 1100 after six steps. A width read once at the start would send it on to 28900, which
// takes 284.
TEST(SlideTest, exitReadsTheScreenWidthAnewAtEveryStep)
{
    TransitionRig rig;
    rig.placePicture(500, 100, 200, 150);
    rig.host.setSlideStep(100);
    rig.stage.atPass(2, [&] { rig.stage.setScreenSize(1000, 800); });

    MoveIt(rig.host, "pic", "right");

    EXPECT_EQ(rig.host.steps(), 6);
    EXPECT_EQ(rig.stage.picture().left(), 1100);
}

// One entrance: the start position lies a full picture size outside the edge along the path, and
// the end position is the first one past the centre. The coordinate across the path comes from the
// draw and is the same in both.
struct SlideEntrance {
    const char* name;
    const char* where;
    double step;
    float width;
    float height;
    float startLeft;
    float startTop;
    int steps;
    float endLeft;
    float endTop;
};

class SlideEntranceTest : public ::testing::TestWithParam<SlideEntrance> {
protected:
    TransitionRig rig;
};

// From a start outside the edge, with the random coordinate across the path
// drawn as 0.5, to the first position past the centre.
TEST_P(SlideEntranceTest, entranceStartsOutsideItsEdgeAndStopsJustPastTheCentre)
{
    const SlideEntrance& c = GetParam();
    rig.placePicture(-c.width, 100, c.width, c.height);
    rig.host.setSlideStep(c.step);
    // Must be queued before the call, because the entrance takes its one draw while placing the
    // picture.
    rig.random.queue(0.5);

    MoveIt(rig.host, "pic", c.where);

    const Element& pic = rig.stage.picture();
    EXPECT_EQ(rig.host.steps(), c.steps);
    EXPECT_EQ(pic.left(), c.endLeft);
    EXPECT_EQ(pic.top(), c.endTop);
    EXPECT_TRUE(pic.visible());
    EXPECT_EQ(rig.random.reseeds(), 1);
    EXPECT_EQ(rig.random.draws(), 1);
    const Lines& lines = rig.transcript.lines();
    // Everything before the show is placement. Reseeds and draws are filtered out, leaving the two
    // coordinate writes in their order. If the picture were never shown, the range would run to
    // the end, take in the steps as well and fail the comparison.
    const auto shown = std::find(lines.begin(), lines.end(), "pic.show");
    Lines placed;
    std::copy_if(lines.begin(), shown, std::back_inserter(placed),
                 [](const std::string& line) { return line.starts_with("pic."); });
    EXPECT_EQ(placed, (Lines{"pic.Left = " + fakes::Transcript::number(c.startLeft),
                             "pic.Top = " + fakes::Transcript::number(c.startTop)}));
}

// For a 6000 wide picture the centre is (28800 - 6000) / 2 = 11400. From -6000, 174 steps of 100
// land exactly on it, so the 175th ends at 11500. The right start is 28800 + 6000 = 34800, and the
// drawn top is Int(17600 * 0.5 + 1) = 8801. With a width of 6001 the centre is 11399.5, so 11399
// is not yet past it and one more step gives 11499.
INSTANTIATE_TEST_SUITE_P(Directions, SlideEntranceTest,
    ::testing::Values(
        SlideEntrance{"left", "left", 100, 6000, 4000, -6000, 8801, 175, 11500, 8801},
        SlideEntrance{"right", "right", 100, 6000, 4000, 34800, 8801, 235, 11300, 8801},
        SlideEntrance{"top", "top", 100, 6000, 4000, 11401, -4000, 129, 11401, 8900},
        SlideEntrance{"down", "down", 100, 6000, 4000, 11401, 25600, 169, 11401, 8700},
        SlideEntrance{"leftOvershootsByLessThanAStep", "left", 15, 6000, 4000, -6000, 8801, 1161, 11415, 8801},
        SlideEntrance{"rightOvershootsByLessThanAStep", "right", 15, 6000, 4000, 34800, 8801, 1561, 11385, 8801},
        // Odd sizes: the centre falls on a half twip and the random
        // coordinate is rounded down, not to the nearest.
        SlideEntrance{"leftOddSize", "left", 100, 6001, 4001, -6001, 8800, 175, 11499, 8800},
        SlideEntrance{"topOddSize", "top", 100, 6001, 4001, 11400, -4001, 129, 11400, 8899},
        SlideEntrance{"downOddSize", "down", 15, 6001, 4001, 11400, 25601, 1121, 11400, 8786}),
    [](const ::testing::TestParamInfo<SlideEntrance>& info) { return std::string(info.param.name); });

// The drawn left is Int((1000 - 200) * 0.25 + 1) = 201. The centre lies at (800 - 100) / 2 = 350,
// so 300 is not enough and the picture stops at 400. The show comes after both coordinates, so the
// picture never appears at its old place.
TEST(SlideTest, entranceFromTheTopReseedsDrawsPlacesShowsThenSteps)
{
    TransitionRig rig;
    rig.stage.setScreenSize(1000, 800);
    rig.placePicture(0, 0, 200, 100);
    rig.host.setSlideStep(100);
    rig.random.queue(0.25);

    MoveIt(rig.host, "pic", "top");

    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"reseed", "draw 0.25", "pic.Left = 201", "pic.Top = -100", "pic.show", "pic.Top = 0", "pump",
                     "pic.Top = 100", "pump", "pic.Top = 200", "pump", "pic.Top = 300", "pump", "pic.Top = 400",
                     "pump"}));
}

// The drawn top is Int((800 - 100) * 0.25 + 1) = 176. The centre is at 400, and landing on it does
// not end the loop, hence the last step to 500.
TEST(SlideTest, entranceFromTheLeftSetsLeftBeforeDrawingTop)
{
    TransitionRig rig;
    rig.stage.setScreenSize(1000, 800);
    rig.placePicture(0, 0, 200, 100);
    rig.host.setSlideStep(100);
    rig.random.queue(0.25);

    MoveIt(rig.host, "pic", "left");

    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"reseed", "pic.Left = -200", "draw 0.25", "pic.Top = 176", "pic.show", "pic.Left = -100", "pump",
                     "pic.Left = 0", "pump", "pic.Left = 100", "pump", "pic.Left = 200", "pump", "pic.Left = 300",
                     "pump", "pic.Left = 400", "pump", "pic.Left = 500", "pump"}));
}

// Left is always set before Top; the random one is drawn just before it is set.
TEST(SlideTest, entranceWithAStopAlreadyRequestedStillReseedsPlacesAndShows)
{
    // With the stop set, the stepping loop is skipped and the picture stays at its start outside
    // the edge, though shown. The lists therefore hold the placement alone, in exact order.
    const struct {
        const char* where;
        Lines lines;
    } cases[] = {
        {"left", {"reseed", "pic.Left = -6000", "draw 0.5", "pic.Top = 8801", "pic.show"}},
        {"right", {"reseed", "pic.Left = 34800", "draw 0.5", "pic.Top = 8801", "pic.show"}},
        {"top", {"reseed", "draw 0.5", "pic.Left = 11401", "pic.Top = -4000", "pic.show"}},
        {"down", {"reseed", "draw 0.5", "pic.Left = 11401", "pic.Top = 25600", "pic.show"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TransitionRig rig;
        rig.placePicture(-6000, 100, 6000, 4000);
        rig.host.requestStop();
        rig.random.queue(0.5);

        MoveIt(rig.host, "pic", c.where);

        EXPECT_EQ(rig.transcript.lines(), c.lines);
    }
}

struct Across {
    const char* name;
    float height;
    double draw;
    float top;
};

class SlideAcrossTest : public ::testing::TestWithParam<Across> {};

// Int((screen - size) * r + 1): whole twips, rounded down, from 1 up.
TEST_P(SlideAcrossTest, coordinateAcrossThePathIsRoundedDownFromOne)
{
    // The stop keeps the run short without affecting the result, since an entrance from the left
    // steps the left coordinate only.
    const Across& c = GetParam();
    TransitionRig rig;
    rig.placePicture(-6000, 0, 6000, c.height);
    rig.host.requestStop();
    rig.random.queue(c.draw);

    MoveIt(rig.host, "pic", "left");

    EXPECT_EQ(rig.stage.picture().top(), c.top);
}

// The largest draw gives Int(17600.998) = 17600, where the picture's lower edge meets the screen's
// at 21600. A picture as tall as the screen gets 1 for every draw, and a taller one can start
// above the top: Int(-400 * 0.5 + 1) = -199.
INSTANTIATE_TEST_SUITE_P(Draws, SlideAcrossTest,
    ::testing::Values(
        Across{"drawZero", 4000, 0.0, 1},
        Across{"drawNearOne", 4000, 0.9999999, 17600},
        Across{"halfTwipRoundsDown", 4001, 0.5, 8800},
        Across{"screenTall", 21600, 0.7, 1},
        Across{"tallerThanTheScreen", 22000, 0.5, -199}),
    [](const ::testing::TestParamInfo<Across>& info) { return std::string(info.param.name); });

struct RandomDirection {
    const char* name;
    double draw;
    float startLeft;
    float startTop;
};

class SlideRandomDirectionTest : public ::testing::TestWithParam<RandomDirection> {};

// "rand" re-seeds and draws the direction, Int(4r + 1); the entrance then
// re-seeds once more before drawing its own coordinate.
TEST_P(SlideRandomDirectionTest, randDrawsTheDirectionAndTheEntranceReseedsAgain)
{
    const RandomDirection& c = GetParam();
    TransitionRig rig;
    rig.placePicture(-6000, 0, 6000, 4000);
    rig.host.requestStop();
    // The order matters: the first number picks the direction, the second the coordinate across
    // the path.
    rig.random.queue({c.draw, 0.5});

    MoveIt(rig.host, "pic", "rand");

    const Lines& lines = rig.transcript.lines();
    // Ends the test here if the transcript is too short, since the lines below index into it.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "reseed");
    EXPECT_EQ(lines[1], "draw " + fakes::Transcript::number(c.draw));
    EXPECT_EQ(lines[2], "reseed");
    EXPECT_EQ(rig.random.draws(), 2);
    EXPECT_EQ(rig.stage.picture().left(), c.startLeft);
    EXPECT_EQ(rig.stage.picture().top(), c.startTop);
}

// The numbers 1 to 4 stand for left, right, top and down. A draw of 0.2499 gives Int(1.9996) = 1,
// while 0.25 gives exactly 2, so each pair of rows sits on either side of a boundary.
INSTANTIATE_TEST_SUITE_P(Draws, SlideRandomDirectionTest,
    ::testing::Values(
        RandomDirection{"zeroIsLeft", 0.0, -6000, 8801},
        RandomDirection{"belowAQuarterIsLeft", 0.2499, -6000, 8801},
        RandomDirection{"quarterIsRight", 0.25, 34800, 8801},
        RandomDirection{"belowHalfIsRight", 0.4999, 34800, 8801},
        RandomDirection{"halfIsTop", 0.5, 11401, -4000},
        RandomDirection{"belowThreeQuartersIsTop", 0.7499, 11401, -4000},
        RandomDirection{"threeQuartersIsDown", 0.75, 11401, 25600},
        RandomDirection{"nearOneIsDown", 0.9999, 11401, 25600}),
    [](const ::testing::TestParamInfo<RandomDirection>& info) { return std::string(info.param.name); });

// Int(4 * 0.75 + 1) = 4 picks down. An exit has no coordinate to draw, so one reseed and one draw
// are all. The step to 21600 only equals the bound, and 21700 passes it.
TEST(SlideTest, randExitDrawsItsDirectionOnly)
{
    TransitionRig rig;
    rig.placePicture(100, 21500, 200, 150);
    rig.host.setSlideStep(100);
    rig.random.queue(0.75);

    MoveIt(rig.host, "pic", "rand");

    EXPECT_EQ(rig.transcript.lines(), (Lines{"reseed", "draw 0.75", "pic.Top = 21600", "pump", "pic.Top = 21700",
                                             "pump", "pic.hide"}));
}

}  // namespace
}  // namespace tavorine
