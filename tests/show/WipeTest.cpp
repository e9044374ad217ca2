/*
 * Checks the three wipes, which uncover a picture by growing its width, height or both, and cover
 * it by shrinking them. The same function does both: in these cases a picture at a zero or
 * negative left is wiped in, and one at a positive left is wiped out and hidden. Each step writes
 * the new size and then lets one pass run. A wipe in leaves the size at or a little above the full
 * one, and a later wipe out starts from that size.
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
using Transition = void (*)(TransitionHost&, const std::string&, const std::string&);

// Bundles a wipe with the writes that set it apart, so that one test body can serve all three. The
// cut list is compared with the transcript line by line, so its order counts.
struct Wipe {
    const char* name;
    Transition run;
    Lines cut;  // what an entrance cuts to 1 twip, in order
};

const Wipe kTop{"WipeTIt", WipeTIt, {"pic.Height = 1"}};
const Wipe kLeft{"WipeLIt", WipeLIt, {"pic.Width = 1"}};
const Wipe kCorner{"WipeBRIt", WipeBRIt, {"pic.Width = 1", "pic.Height = 1"}};

// The centre comes from the full size, (800 - 30) / 2 = 385 and (1000 - 40) / 2 = 480, so it has
// to be worked out before the height is cut to 1. Growth runs 1, 6, ... 26, 31 and ends one twip
// past 30; the position is not corrected for that.
TEST(WipeTest, wipeFromTheTopCentresCutsShowsThenGrowsTheHeight)
{
    TransitionRig rig;
    rig.stage.setScreenSize(1000, 800);
    rig.placePicture(0, 0, 40, 30);

    WipeTIt(rig.host, "pic", "");

    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"pic.Top = 385", "pic.Left = 480", "pic.Height = 1", "pic.show", "pic.Height = 6", "pump",
                     "pic.Height = 11", "pump", "pic.Height = 16", "pump", "pic.Height = 21", "pump",
                     "pic.Height = 26", "pump", "pic.Height = 31", "pump"}));
}

// Only the width is cut and grown. From 1 it reaches 11, still short of 12, so a third step takes
// it to 16.
TEST(WipeTest, wipeFromTheLeftCentresCutsShowsThenGrowsTheWidth)
{
    TransitionRig rig;
    rig.stage.setScreenSize(1000, 800);
    rig.placePicture(0, 0, 12, 8);

    WipeLIt(rig.host, "pic", "");

    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"pic.Top = 396", "pic.Left = 494", "pic.Width = 1", "pic.show", "pic.Width = 6", "pump",
                     "pic.Width = 11", "pump", "pic.Width = 16", "pump"}));
}

// The height is full after two steps but grows on with the width.
TEST(WipeTest, cornerWipeGrowsWidthThenHeightUntilBothAreFull)
{
    // After two steps both sizes are 11: enough for the height of 8 but not for the width of 12.
    // The third step writes both again, leaving the height at twice its full value.
    TransitionRig rig;
    rig.stage.setScreenSize(1000, 800);
    rig.placePicture(0, 0, 12, 8);

    WipeBRIt(rig.host, "pic", "");

    EXPECT_EQ(rig.transcript.lines(),
              (Lines{"pic.Top = 396", "pic.Left = 494", "pic.Width = 1", "pic.Height = 1", "pic.show",
                     "pic.Width = 6", "pic.Height = 6", "pump", "pic.Width = 11", "pic.Height = 11", "pump",
                     "pic.Width = 16", "pic.Height = 16", "pump"}));
}

// Serves entrances and exits alike. For an entrance, width and height are the full size to reach;
// for an exit, they are the size to shrink from.
struct WipeCase {
    const char* name;
    Wipe wipe;
    float width;
    float height;
    int steps;
    float endWidth;
    float endHeight;
};

class WipeEntranceTest : public ::testing::TestWithParam<WipeCase> {};

// Centred on the full size, then grown from 1 in steps of 5 until at least
// full.
TEST_P(WipeEntranceTest, entranceGrowsFromOneUntilAtLeastFull)
{
    const WipeCase& c = GetParam();
    TransitionRig rig;
    rig.placePicture(-c.width, 100, c.width, c.height);

    c.wipe.run(rig.host, "pic", "");

    const Element& pic = rig.stage.picture();
    EXPECT_EQ(rig.host.steps(), c.steps);
    EXPECT_EQ(pic.width(), c.endWidth);
    EXPECT_EQ(pic.height(), c.endHeight);
    // The centre is taken from the full size, not from the size after growing, and keeps its half
    // twip: a height of 4501 gives a top of 8549.5.
    EXPECT_EQ(pic.top(), 10800 - c.height / 2);
    EXPECT_EQ(pic.left(), 14400 - c.width / 2);
    EXPECT_TRUE(pic.visible());
}

// Sizes run through 1 + 5n. A height of 4500 needs 900 steps and ends at 4501, which a height of
// 4501 meets exactly, while 4502 needs one more step, to 4506. A height of 1 is full from the
// start. In the corner wipe the larger size sets the count for both.
INSTANTIATE_TEST_SUITE_P(Sizes, WipeEntranceTest,
    ::testing::Values(
        WipeCase{"topEndsOnePast", kTop, 6000, 4500, 900, 6000, 4501},
        WipeCase{"topEndsOnFull", kTop, 6000, 4501, 900, 6000, 4501},
        WipeCase{"topEndsFourPast", kTop, 6000, 4502, 901, 6000, 4506},
        WipeCase{"topOneHighNeedsNoStep", kTop, 6000, 1, 0, 6000, 1},
        WipeCase{"leftEndsOnePast", kLeft, 4500, 6000, 900, 4501, 6000},
        WipeCase{"leftEndsOnFull", kLeft, 4501, 6000, 900, 4501, 6000},
        WipeCase{"cornerWide", kCorner, 6000, 4000, 1200, 6001, 6001},
        WipeCase{"cornerTall", kCorner, 4000, 6000, 1200, 6001, 6001},
        WipeCase{"cornerSquareEndsOnFull", kCorner, 4001, 4001, 800, 4001, 4001}),
    [](const ::testing::TestParamInfo<WipeCase>& info) { return std::string(info.param.name); });

class WipeExitTest : public ::testing::TestWithParam<WipeCase> {};

// Shrinks by 5 while above Int(size / 190) + 10 of the size it has now, so
// whatever the start it ends at 10 twips or just below.
TEST_P(WipeExitTest, exitShrinksWhileAboveTheThresholdOfTheCurrentSize)
{
    const WipeCase& c = GetParam();
    TransitionRig rig;
    rig.placePicture(100, 100, c.width, c.height);
    rig.stage.picture().show();

    c.wipe.run(rig.host, "pic", "");

    const Element& pic = rig.stage.picture();
    EXPECT_EQ(rig.host.steps(), c.steps);
    EXPECT_EQ(pic.width(), c.endWidth);
    EXPECT_EQ(pic.height(), c.endHeight);
    EXPECT_EQ(pic.left(), 100);
    EXPECT_EQ(pic.top(), 100);
    EXPECT_FALSE(pic.visible());
}

// From 4500 the height reaches 15, still above 10, and then stops at 10 after 898 steps. From 4501
// it reaches 11 and takes one more step, to 6. A threshold fixed at the start would be Int(4500 /
// 190) + 10 = 33 and end the wipe at 30. In the corner wipe, a height of 4000 is down after 798
// steps, when the width is still 6000 - 3990 = 2010.
INSTANTIATE_TEST_SUITE_P(Sizes, WipeExitTest,
    ::testing::Values(
        WipeCase{"topEndsAtTen", kTop, 6000, 4500, 898, 6000, 10},
        WipeCase{"topEndsAtSix", kTop, 6000, 4501, 899, 6000, 6},
        WipeCase{"topAtTenHidesAtOnce", kTop, 6000, 10, 0, 6000, 10},
        WipeCase{"topAtElevenTakesOneStep", kTop, 6000, 11, 1, 6000, 6},
        WipeCase{"topFromJustAbove190", kTop, 6000, 200, 38, 6000, 10},
        WipeCase{"leftEndsAtTen", kLeft, 4500, 6000, 898, 10, 6000},
        WipeCase{"leftEndsAtSix", kLeft, 4501, 6000, 899, 6, 6000},
        // The corner wipe stops as soon as either size is down.
        WipeCase{"cornerStopsOnTheHeight", kCorner, 6000, 4000, 798, 2010, 10},
        WipeCase{"cornerStopsOnTheWidth", kCorner, 4000, 6000, 798, 10, 2010},
        WipeCase{"cornerSquareEndsAtSix", kCorner, 6001, 6001, 1199, 6, 6},
        WipeCase{"cornerOneSizeDownHidesAtOnce", kCorner, 6000, 10, 0, 6000, 10}),
    [](const ::testing::TestParamInfo<WipeCase>& info) { return std::string(info.param.name); });

// The wipe in leaves a square of 6001 by 6001, whatever the smaller size was. The second call
// finds the picture at a positive left and wipes it out from that square: 6001 - 5 * 1199 = 6. The
// step counter runs on over both calls.
TEST(WipeTest, cornerWipeOutAfterCornerWipeInShrinksBothToSix)
{
    TransitionRig rig;
    rig.placePicture(-6000, 100, 6000, 4000);

    WipeBRIt(rig.host, "pic", "");
    WipeBRIt(rig.host, "pic", "");

    const Element& pic = rig.stage.picture();
    EXPECT_EQ(rig.host.steps(), 1200 + 1199);
    EXPECT_EQ(pic.width(), 6);
    EXPECT_EQ(pic.height(), 6);
    EXPECT_FALSE(pic.visible());
}

// The count would change with the slide step if a wipe used it. Growing takes 900 steps to 4501,
// so shrinking starts there and takes 899, down to 6.
TEST(WipeTest, wipeStepIsFiveTwipsWhateverTheSlideStep)
{
    for (const double slideStep : {10.0, 15.0, 25.0, 50.0, 100.0}) {
        SCOPED_TRACE(slideStep);
        TransitionRig rig;
        rig.host.setSlideStep(slideStep);
        rig.placePicture(-6000, 100, 6000, 4500);

        WipeTIt(rig.host, "pic", "");
        EXPECT_EQ(rig.host.steps(), 900);
        WipeTIt(rig.host, "pic", "");
        EXPECT_EQ(rig.host.steps(), 900 + 899);
    }
}

class WipeStoppedTest : public ::testing::TestWithParam<Wipe> {};

// No size is written, so the picture keeps its full size when it is hidden.
TEST_P(WipeStoppedTest, exitWithAStopAlreadyRequestedHidesAtOnce)
{
    TransitionRig rig;
    rig.placePicture(11400, 8800, 6000, 4000);
    rig.host.requestStop();

    GetParam().run(rig.host, "pic", "");

    EXPECT_EQ(rig.transcript.lines(), Lines{"pic.hide"});
}

TEST_P(WipeStoppedTest, entranceWithAStopAlreadyRequestedCentresCutsAndShowsOnly)
{
    TransitionRig rig;
    rig.placePicture(-6000, 100, 6000, 4000);
    rig.host.requestStop();

    GetParam().run(rig.host, "pic", "");

    // The full size gives the centre, (21600 - 4000) / 2 = 8800 and (28800 - 6000) / 2 = 11400. No
    // growth follows, so the picture is shown with its cut size.
    Lines expected{"pic.Top = 8800", "pic.Left = 11400"};
    expected.insert(expected.end(), GetParam().cut.begin(), GetParam().cut.end());
    expected.push_back("pic.show");
    EXPECT_EQ(rig.transcript.lines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Wipes, WipeStoppedTest, ::testing::Values(kTop, kLeft, kCorner),
    [](const ::testing::TestParamInfo<Wipe>& info) { return std::string(info.param.name); });

// The fourth step is already written when the stop comes in its pass, so the height ends at 4500 -
// 4 * 5 = 4480.
TEST(WipeTest, exitEndsAfterTheStepDuringWhichAStopCame)
{
    TransitionRig rig;
    rig.placePicture(100, 100, 6000, 4500);
    rig.stage.atPass(4, [&] { rig.host.requestStop(); });

    WipeTIt(rig.host, "pic", "");

    EXPECT_EQ(rig.host.steps(), 4);
    EXPECT_EQ(rig.stage.picture().height(), 4480);
    EXPECT_FALSE(rig.stage.picture().visible());
}

}  // namespace
}  // namespace tavorine
