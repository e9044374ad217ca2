/*
 * Drives CenterIt against a fake stage and checks how a mask closes over a picture on its way out
 * and opens over it on its way in. The picture's corner decides which: inside the screen it
 * leaves, at or beyond an edge it enters. Tiny pictures pin the exact order of writes, the
 * parameterised tests check the end state for sizes around the stopping rules, and two tests
 * request a stop beforehand. Each test builds its own rig, so no position or transcript carries
 * over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/TransitionRig.h"
#include "show/Transitions.h"

namespace tavorine {
namespace {

using fakes::TransitionRig;
using Lines = std::vector<std::string>;

TEST(CenterMaskTest, exitGrowsTheMaskFromTheCentreThenHidesPictureAndMask)
{
    TransitionRig rig;
    rig.placePicture(100, 100, 6, 2);
    // The picture is made visible before the transcript is cleared, so the setup leaves no lines
    // in the exact comparison below.
    rig.stage.picture().show();
    rig.transcript.clear();

    CenterIt(rig.host, "pic", "");

    // The mask starts as 1 x 1 at the picture's centre: 100 + 2 / 2 = 101 down, 100 + 6 / 2 = 103
    // across. A step adds 4 to each side and moves the corner back by 2, which keeps the centre in
    // place. At 5 x 5 the mask is taller than 2 but not wider than 6, so a second step to 9 x 9
    // follows.
    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"mask.Top = 101", "mask.Left = 103", "mask.Height = 1", "mask.Width = 1", "mask.show",
                     "mask.Height = 5", "mask.Width = 5", "mask.Top = 99", "mask.Left = 101", "pump",
                     "mask.Height = 9", "mask.Width = 9", "mask.Top = 97", "mask.Left = 99", "pump", "pic.hide",
                     "mask.hide"}));
}

struct Cover {
    const char* name;
    float width;
    float height;
    int steps;
    // Both sides end at 1 + 4 * steps, since the mask starts at 1 and grows by 4.
    float maskSize;
};

class CenterMaskExitTest : public ::testing::TestWithParam<Cover> {};

// Both sides of the mask must outgrow the picture, strictly.
TEST_P(CenterMaskExitTest, exitGrowsTheMaskUntilItIsWiderAndTallerThanThePicture)
{
    const Cover& c = GetParam();
    TransitionRig rig;
    rig.placePicture(11400, 8800, c.width, c.height);

    CenterIt(rig.host, "pic", "");

    const Element& mask = rig.stage.mask();
    EXPECT_EQ(rig.host.steps(), c.steps);
    EXPECT_EQ(mask.width(), c.maskSize);
    EXPECT_EQ(mask.height(), c.maskSize);
    EXPECT_EQ(mask.top(), 8800 + c.height / 2 - 2 * c.steps);
    EXPECT_EQ(mask.left(), 11400 + c.width / 2 - 2 * c.steps);
    EXPECT_FALSE(mask.visible());
    EXPECT_FALSE(rig.stage.picture().visible());
}

// At 4001 x 4001 the mask matches the picture after 1000 steps, and a match is not enough, so step
// 1001 takes it to 4005. A 1 x 1 picture is matched from the start and still needs one step.
INSTANTIATE_TEST_SUITE_P(Sizes, CenterMaskExitTest,
    ::testing::Values(
        Cover{"wide", 6000, 4000, 1500, 6001},
        Cover{"tall", 4000, 6000, 1500, 6001},
        Cover{"equalIsNotCovered", 4001, 4001, 1001, 4005},
        Cover{"coveredOneTwipPast", 4000, 4000, 1000, 4001},
        Cover{"onePixelWide", 1, 1, 1, 5}),
    [](const ::testing::TestParamInfo<Cover>& info) { return std::string(info.param.name); });

TEST(CenterMaskTest, exitWithAStopAlreadyRequestedPlacesTheMaskThenHidesBoth)
{
    TransitionRig rig;
    rig.placePicture(11400, 8800, 6000, 4000);
    rig.host.requestStop();

    CenterIt(rig.host, "pic", "");

    // No pump appears: the stop is seen before the first growth step, yet the mask is still placed
    // and both elements end hidden.
    EXPECT_EQ(rig.transcript.lines(), (Lines{"mask.Top = 10800", "mask.Left = 14400", "mask.Height = 1",
                                             "mask.Width = 1", "mask.show", "pic.hide", "mask.hide"}));
}

// The mask shows first, where it was left, and only then covers the picture.
TEST(CenterMaskTest, entranceCoversThePictureWithTheMaskThenShrinksIt)
{
    TransitionRig rig;
    // A corner at (0, 0) counts as off screen, so this is an entrance. The picture is centred at
    // (800 - 30) / 2 = 385 and (1000 - 40) / 2 = 480. The height limit is Int(30 / 190) + 10 = 10,
    // reached from 30 in five steps of 4.
    rig.stage.setScreenSize(1000, 800);
    rig.placePicture(0, 0, 40, 30);

    CenterIt(rig.host, "pic", "");

    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"mask.show", "pic.Top = 385", "pic.Left = 480", "mask.Top = 385", "mask.Left = 480",
                     "mask.Height = 30", "mask.Width = 40", "pic.show",
                     "mask.Height = 26", "mask.Width = 36", "mask.Top = 387", "mask.Left = 482", "pump",
                     "mask.Height = 22", "mask.Width = 32", "mask.Top = 389", "mask.Left = 484", "pump",
                     "mask.Height = 18", "mask.Width = 28", "mask.Top = 391", "mask.Left = 486", "pump",
                     "mask.Height = 14", "mask.Width = 24", "mask.Top = 393", "mask.Left = 488", "pump",
                     "mask.Height = 10", "mask.Width = 20", "mask.Top = 395", "mask.Left = 490", "pump",
                     "mask.hide"}));
}

struct Uncover {
    const char* name;
    float width;
    float height;
    int steps;
    float endWidth;
    float endHeight;
};

class CenterMaskEntranceTest : public ::testing::TestWithParam<Uncover> {};

// The mask shrinks until its height is down to Int(picture height / 190) + 10
// or its width to 10; the bar left over vanishes at once.
TEST_P(CenterMaskEntranceTest, entranceShrinksTheMaskUntilHeightOrWidthIsDown)
{
    const Uncover& c = GetParam();
    TransitionRig rig;
    // One full width left of the screen, so CenterIt takes the entrance path.
    rig.placePicture(-c.width, 100, c.width, c.height);

    CenterIt(rig.host, "pic", "");

    const Element& pic = rig.stage.picture();
    const Element& mask = rig.stage.mask();
    EXPECT_EQ(rig.host.steps(), c.steps);
    EXPECT_EQ(mask.width(), c.endWidth);
    EXPECT_EQ(mask.height(), c.endHeight);
    EXPECT_EQ(mask.top(), pic.top() + 2 * c.steps);
    EXPECT_EQ(mask.left(), pic.left() + 2 * c.steps);
    EXPECT_FALSE(mask.visible());
    EXPECT_TRUE(pic.visible());
    EXPECT_EQ(pic.top(), 10800 - c.height / 2);
    EXPECT_EQ(pic.left(), 14400 - c.width / 2);
}

// For 6000 x 4000 the height limit is 21 + 10 = 31: 992 steps leave 32, the 993rd leaves 28.
// Reaching a limit exactly is enough, as with 1900 - 4 * 470 = 20. A height of 10 is down before
// the first step, so the mask keeps its full size.
INSTANTIATE_TEST_SUITE_P(Sizes, CenterMaskEntranceTest,
    ::testing::Values(
        Uncover{"wideStopsOnHeight", 6000, 4000, 993, 2028, 28},
        Uncover{"tallStopsOnWidth", 3000, 4500, 748, 8, 1508},
        Uncover{"heightReachesItsThresholdExactly", 6000, 1900, 470, 4120, 20},
        Uncover{"widthReachesTenExactly", 2010, 6000, 500, 10, 4000},
        Uncover{"heightJustBelowAMultipleOf190", 6000, 3799, 943, 2228, 27},
        Uncover{"alreadyDownNeedsNoStep", 6000, 10, 0, 6000, 10}),
    [](const ::testing::TestParamInfo<Uncover>& info) { return std::string(info.param.name); });

TEST(CenterMaskTest, entranceWithAStopAlreadyRequestedShowsThePictureUncovered)
{
    TransitionRig rig;
    rig.placePicture(-6000, 100, 6000, 4000);
    rig.host.requestStop();

    CenterIt(rig.host, "pic", "");

    // The mask is laid over the picture at full size and hidden again without a single shrinking
    // step, so the picture still ends up shown.
    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"mask.show", "pic.Top = 8800", "pic.Left = 11400", "mask.Top = 8800", "mask.Left = 11400",
                     "mask.Height = 4000", "mask.Width = 6000", "pic.show", "mask.hide"}));
}

}  // namespace
}  // namespace tavorine
