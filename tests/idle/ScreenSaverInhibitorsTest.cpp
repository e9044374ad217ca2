/*
 * Tests the bookkeeping behind the screen saver service without a bus: who holds which inhibitor,
 * and when the last one is gone. Callers are plain strings in the form of unique bus names, and
 * inhibit() returns the cookie that the same caller must give back to uninhibit().
 */
#include <gtest/gtest.h>

#include <set>

#include "idle/core/ScreenSaverInhibitors.h"

namespace tavorine {
namespace {

TEST(ScreenSaverInhibitors, onlyTheCallerReleasesItsInhibitor)
{
    ScreenSaverInhibitors inhibitors;
    const auto cookie = inhibitors.inhibit(":1.7", "firefox", "video-playing");

    EXPECT_TRUE(inhibitors.active());
    EXPECT_FALSE(inhibitors.uninhibit(":1.8", cookie));
    // Right caller, wrong cookie: both have to match, and a failed try must leave the inhibitor in
    // place.
    EXPECT_FALSE(inhibitors.uninhibit(":1.7", cookie + 1));
    EXPECT_TRUE(inhibitors.active());
    EXPECT_TRUE(inhibitors.uninhibit(":1.7", cookie));
    EXPECT_FALSE(inhibitors.active());
    // A cookie works once; giving it back again is refused.
    EXPECT_FALSE(inhibitors.uninhibit(":1.7", cookie));
}

TEST(ScreenSaverInhibitors, aCallerLeavingTakesAllItsInhibitorsAndNoOthers)
{
    ScreenSaverInhibitors inhibitors;
    inhibitors.inhibit(":1.7", "firefox", "video-playing");
    // The same caller may hold several inhibitors at a time, each with its own cookie.
    inhibitors.inhibit(":1.7", "firefox", "audio-playing");
    const auto kept = inhibitors.inhibit(":1.9", "mpv", "film");

    EXPECT_TRUE(inhibitors.callerLeft(":1.7"));
    EXPECT_FALSE(inhibitors.heldBy(":1.7"));
    EXPECT_EQ(inhibitors.describe(), "org.freedesktop.ScreenSaver: mpv (film)");
    // The result tells whether anything was removed, so a second leaving gives false.
    EXPECT_FALSE(inhibitors.callerLeft(":1.7"));
    EXPECT_TRUE(inhibitors.uninhibit(":1.9", kept));
}

TEST(ScreenSaverInhibitors, cookiesAreNeverZeroNorOneStillHeld)
{
    ScreenSaverInhibitors inhibitors;
    std::set<std::uint32_t> cookies;
    // None is released in between, so all 100 cookies are held at once and have to differ.
    for (int n = 0; n < 100; ++n) {
        const auto cookie = inhibitors.inhibit(":1.7", "app", "reason");
        EXPECT_NE(cookie, 0u);
        EXPECT_TRUE(cookies.insert(cookie).second) << cookie;
    }
}

TEST(ScreenSaverInhibitors, describeNamesEachInhibitor)
{
    ScreenSaverInhibitors inhibitors;
    inhibitors.inhibit(":1.7", "firefox", "video-playing");
    inhibitors.inhibit(":1.9", "mpv", "film");

    EXPECT_EQ(inhibitors.describe(), "org.freedesktop.ScreenSaver: firefox (video-playing), mpv (film)");
}

}  // namespace
}  // namespace tavorine
