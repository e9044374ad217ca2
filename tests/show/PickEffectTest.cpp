/*
 * Checks how a show turns a random draw into one of six effect numbers and runs the transition
 * behind that number. A stop is requested beforehand, so each transition writes a short, distinct
 * set of lines by which it can be recognised. Further tests cover a picture already on screen, the
 * ends of the draw's range and the share each transition gets over many draws.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fakes/ShowRig.h"

namespace tavorine {
namespace {

using fakes::ShowRig;
using Lines = std::vector<std::string>;

// What each transition writes first when it brings in a 6000 x 4000 picture
// with a stop already requested; a slide draws its direction (0: left) and
// its top (0.5).
const Lines kSlide{"reseed", "draw 0", "reseed", "pic.Left = -6000", "draw 0.5", "pic.Top = 8801", "pic.show"};
// Centring a 6000 x 4000 picture on the 28800 x 21600 screen gives a top of 17600 / 2 = 8800 and a
// left of 22800 / 2 = 11400.
const Lines kCenter{"mask.show", "pic.Top = 8800", "pic.Left = 11400", "mask.Top = 8800", "mask.Left = 11400",
                    "mask.Height = 4000", "mask.Width = 6000", "pic.show", "mask.hide"};
const Lines kCornerWipe{"pic.Top = 8800", "pic.Left = 11400", "pic.Width = 1", "pic.Height = 1", "pic.show"};
const Lines kLeftWipe{"pic.Top = 8800", "pic.Left = 11400", "pic.Width = 1", "pic.show"};
const Lines kTopWipe{"pic.Top = 8800", "pic.Left = 11400", "pic.Height = 1", "pic.show"};

struct Pick {
    const char* name;
    double draw;
    // Points at one of the constants above, which outlive the tests.
    const Lines* transition;
};

class PickEffectTest : public ::testing::TestWithParam<Pick> {};

TEST_P(PickEffectTest, pickEffectReseedsPumpsDrawsAndRunsTheTransitionOfItsSixth)
{
    const Pick& c = GetParam();
    ShowRig rig;
    rig.stage.placePicture(-6000, 100, 6000, 4000);
    // The click requests the stop that keeps the transition to its shortest form.
    rig.show.pictureClicked();
    // The first draw picks the effect. The other two are for a slide's direction and top; the
    // remaining transitions draw nothing and leave them queued.
    rig.random.queue({c.draw, 0.0, 0.5});
    rig.transcript.clear();

    rig.show.PickEffect();

    Lines expected{"reseed", "pump", "draw " + fakes::Transcript::number(c.draw)};
    expected.insert(expected.end(), c.transition->begin(), c.transition->end());
    EXPECT_EQ(rig.transcript.lines(), expected);
}

// The cases sit on both sides of each change of transition: 0.3333 * 6 = 1.9998 is still in the
// second sixth and slides, 0.3334 * 6 = 2.0004 is in the third and centres. No change shows at
// 0.1667, because the first two sixths both slide.
INSTANTIATE_TEST_SUITE_P(Draws, PickEffectTest,
    ::testing::Values(
        Pick{"zeroSlides", 0.0, &kSlide},
        Pick{"firstSixthSlides", 0.1666, &kSlide},
        Pick{"secondSixthSlides", 0.17, &kSlide},
        Pick{"endOfSecondSixthSlides", 0.3333, &kSlide},
        Pick{"thirdSixthCentres", 0.3334, &kCenter},
        Pick{"endOfThirdSixthCentres", 0.4999, &kCenter},
        Pick{"halfWipesFromTheCorner", 0.5, &kCornerWipe},
        Pick{"endOfFourthSixthWipesFromTheCorner", 0.6666, &kCornerWipe},
        Pick{"fifthSixthWipesFromTheLeft", 0.6667, &kLeftWipe},
        Pick{"endOfFifthSixthWipesFromTheLeft", 0.8333, &kLeftWipe},
        Pick{"lastSixthWipesFromTheTop", 0.8334, &kTopWipe},
        Pick{"nearOneWipesFromTheTop", 0.9999, &kTopWipe}),
    [](const ::testing::TestParamInfo<Pick>& info) { return std::string(info.param.name); });

TEST(PickEffectOnScreenTest, pickedTransitionTakesAnOnScreenPictureOut)
{
    ShowRig rig;
    Element& pic = rig.stage.picture();
    rig.stage.placePicture(11400, 8800, 6000, 4000);
    pic.show();
    rig.show.pictureClicked();
    // 0.9 falls in the last sixth, the wipe from the top, which under a stop just hides a picture
    // that is on screen.
    rig.random.queue(0.9);
    rig.transcript.clear();

    rig.show.PickEffect();

    EXPECT_EQ(rig.transcript.lines(), (Lines{"reseed", "pump", "draw 0.9", "pic.hide"}));
}

TEST(EffectNumberTest, effectNumberCoversOneToSixOverTheWholeRange)
{
    EXPECT_EQ(Show::effectNumber(0.0), 1);
    // The largest double below 1. Its product with six must not round up to 6, or the number would
    // run past the last effect.
    EXPECT_EQ(Show::effectNumber(std::nextafter(1.0, 0.0)), 6);
}

// Two of the six numbers slide, so over many draws of a real generator a
// slide comes about a third of the time and each other transition about a
// sixth.
TEST(EffectNumberTest, slidesComeAboutAThirdOfTheTimeOthersASixthEach)
{
    constexpr int kDraws = 600'000;
    // A fixed seed makes the engine repeat the same sequence in every run.
    std::mt19937 generator(20261220);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    // Effects are numbered from 1, so slot 0 stays empty. The two asserts in the loop keep k
    // inside the array before it is used as an index.
    std::array<int, 7> counts{};
    for (int i = 0; i < kDraws; ++i) {
        const int k = Show::effectNumber(uniform(generator));
        ASSERT_GE(k, 1);
        ASSERT_LE(k, 6);
        ++counts[k];
    }
    const auto share = [&](int count) { return double(count) / kDraws; };
    // The tolerance of 0.005 is 3000 draws out of 600,000, where a sixth is 100,000; chance alone
    // strays by a few hundred.
    EXPECT_NEAR(share(counts[1] + counts[2]), 1.0 / 3, 0.005);
    for (int k = 3; k <= 6; ++k)
        EXPECT_NEAR(share(counts[k]), 1.0 / 6, 0.005) << "effect " << k;
}

}  // namespace
}  // namespace tavorine
