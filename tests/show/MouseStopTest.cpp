/*
 * Feeds sequences of mouse moves and clicks to a show and checks after each event whether QuitIt
 * has been set. The first move away from (0, 0) is recorded as the resting place; a later move to
 * a different place, or a click at any time, requests the stop. Each sequence gets a fresh show
 * with no place recorded yet.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fakes/ShowRig.h"

namespace tavorine {
namespace {

using fakes::ShowRig;

struct Event {
    bool click;
    float x;
    float y;
};

Event move(float x, float y)
{
    return {false, x, y};
}

// The coordinates are fillers: the loop passes a click on without them.
const Event kClick{true, 0, 0};

struct Events {
    const char* name;
    std::vector<Event> events;
    // The event with which the show is told to stop; none for a show that
    // goes on.
    std::optional<std::size_t> stopAt;
};

class MouseStopTest : public ::testing::TestWithParam<Events> {};

// A stop, once requested, stays: QuitIt is never set back.
TEST_P(MouseStopTest, showStopsOnTheFirstEventAwayFromTheFirstRecordedPlace)
{
    const Events& c = GetParam();
    ShowRig rig;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        const Event& event = c.events[i];
        if (event.click)
            rig.show.pictureClicked();
        else
            rig.show.mouseMoved(event.x, event.y);
        // Checking after each event catches a stop that comes too early as well as one that is
        // taken back. The optional is tested first, so it is not read when empty; with stopAt 1
        // the expectation is false after event 0 and true from event 1 on.
        EXPECT_EQ(rig.show.QuitIt(), c.stopAt && i >= *c.stopAt) << "after event " << i;
    }
}

// Places are compared exactly, so half a unit, 3000 to 3000.5, is already a stop.
INSTANTIATE_TEST_SUITE_P(Sequences, MouseStopTest,
    ::testing::Values(
        Events{"firstMoveAloneGoesOn", {move(3000, 2000)}, std::nullopt},
        Events{"samePlaceGoesOn", {move(3000, 2000), move(3000, 2000), move(3000, 2000)}, std::nullopt},
        Events{"otherXStops", {move(3000, 2000), move(3015, 2000)}, 1},
        Events{"otherYStops", {move(3000, 2000), move(3000, 1985)}, 1},
        Events{"belowAPixelStops", {move(3000, 2000), move(3000.5f, 2000)}, 1},
        Events{"awayAndBackStopsAway", {move(3000, 2000), move(4500, 3000), move(3000, 2000)}, 1},
        Events{"firstPlaceIsNeverReplaced", {move(3000, 2000), move(3000, 2000), move(4500, 3000)}, 2},
        // A move at (0, 0) leaves nothing recorded: the next one is recorded,
        // not compared.
        Events{"originIsNotRecorded", {move(0, 0), move(3000, 2000), move(3000, 2000)}, std::nullopt},
        Events{"afterOriginTheNextMoveCounts", {move(0, 0), move(3000, 2000), move(3000, 2015)}, 2},
        Events{"oneZeroCoordinateIsRecorded", {move(0, 2000), move(0, 2000)}, std::nullopt},
        Events{"oneZeroCoordinateThenOriginStops", {move(0, 2000), move(0, 0)}, 1},
        Events{"clickStops", {kClick}, 0},
        Events{"clickAfterRestingMovesStops", {move(3000, 2000), move(3000, 2000), kClick}, 2},
        Events{"stopStaysWhenTheMouseComesBack", {move(3000, 2000), move(3015, 2000), move(3000, 2000)}, 1}),
    [](const ::testing::TestParamInfo<Events>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorine
