/*
 * Checks that a picture counts as on screen by its top left corner alone, and that the transitions
 * use this to choose between bringing it in and taking it out. Both parameterised tests run over
 * one table of corners, with the fixture setting the screen size and placing the picture before
 * each.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/TransitionRig.h"
#include "show/Transitions.h"

namespace tavorine {
namespace {

using fakes::TransitionRig;

struct Corner {
    const char* name;
    float screenWidth;
    float screenHeight;
    float left;
    float top;
    bool onScreen;
};

class OnScreenTest : public ::testing::TestWithParam<Corner> {
protected:
    TransitionRig rig;

    void SetUp() override
    {
        const Corner& corner = GetParam();
        rig.stage.setScreenSize(corner.screenWidth, corner.screenHeight);
        // The size stays 6000 x 4000 in all cases, so differing results come from the corner and
        // the screen.
        rig.placePicture(corner.left, corner.top, 6000, 4000);
    }
};

TEST_P(OnScreenTest, onlyTheTopLeftCornerStrictlyInsideCounts)
{
    EXPECT_EQ(isOnScreen(rig.host), GetParam().onScreen);
}

using Transition = void (*)(TransitionHost&, const std::string&, const std::string&);

// With a stop already requested every transition does the least it can: an
// entrance still shows the picture, an exit only hides it.
TEST_P(OnScreenTest, offScreenCallsForAnEntranceOnScreenForAnExit)
{
    const Transition transitions[] = {MoveIt, CenterIt, WipeBRIt, WipeLIt, WipeTIt};
    rig.host.requestStop();
    const Element& pic = rig.stage.picture();
    // The starting corner is copied out because pic refers to the live element, which an entrance
    // moves; the loop puts the picture back from these copies.
    const float left = pic.left();
    const float top = pic.top();
    for (const Transition transition : transitions) {
        rig.placePicture(left, top, 6000, 4000);
        transition(rig.host, "pic", "left");
        const auto& lines = rig.transcript.lines();
        // A "pic.show" line marks an entrance, since an exit under a stop writes just the hide.
        const bool entered = std::find(lines.begin(), lines.end(), "pic.show") != lines.end();
        EXPECT_EQ(entered, !GetParam().onScreen);
    }
}

constexpr float W = 28800;
constexpr float H = 21600;

// Both limits are exclusive: 0 is off and 0.5 is on, 28799 is on and 28800 is off. The 15000 x
// 9000 cases show that the limits follow the size given to the stage: a left of 15000 is off
// there, though it would be inside the wide screen.
INSTANTIATE_TEST_SUITE_P(Corners, OnScreenTest,
    ::testing::Values(
        Corner{"justInside", W, H, 1, 1, true},
        Corner{"belowAPixelInside", W, H, 0.5f, 0.5f, true},
        Corner{"leftEdge", W, H, 0, 100, false},
        Corner{"topEdge", W, H, 100, 0, false},
        Corner{"beyondLeft", W, H, -1, 100, false},
        Corner{"aboveTop", W, H, 100, -1, false},
        Corner{"nearFarCorner", W, H, 28799, 21599, true},
        Corner{"rightEdge", W, H, 28800, 100, false},
        Corner{"bottomEdge", W, H, 100, 21600, false},
        Corner{"beyondRight", W, H, 34800, 100, false},
        // The body hangs far over the right and bottom edges: still on.
        Corner{"bodyMostlyOff", W, H, 28000, 21000, true},
        // The body covers most of the screen but the corner is off.
        Corner{"cornerJustOff", W, H, -100, 100, false},
        Corner{"smallScreenInside", 15000, 9000, 14999, 8999, true},
        Corner{"smallScreenRightEdge", 15000, 9000, 15000, 100, false},
        Corner{"smallScreenBottomEdge", 15000, 9000, 100, 9000, false}),
    [](const ::testing::TestParamInfo<Corner>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorine
