/*
 * Checks how blanking and locking delays are read from each desktop's own settings and turned into
 * warnings. Settings text goes in as plain strings, so no desktop is needed: gsettings output, the
 * two Plasma config files and the X server's timeout each become BlankTimer values, or nothing
 * where the screen is never blanked. blankTimerWarnings then compares such timers with the idle
 * time after which the show starts.
 */
#include <gtest/gtest.h>

#include "idle/core/BlankTimers.h"

namespace tavorine {
namespace {

using namespace std::chrono_literals;

TEST(BlankTimers, warnOfEachTimerThatComesNoLaterThanTheShow)
{
    // Against a show after 10 min, A (5 min) and B (10 min) each earn a warning and C (15 min)
    // none. Equality counts as too early and has its own wording, "just as".
    const std::vector<BlankTimer> timers = {{"A blanks", 5min}, {"B locks", 10min}, {"C switches off", 15min}};

    const auto warnings = blankTimerWarnings(timers, 10min);

    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "A blanks after 5 min of idleness, before the show would start (after 10 min): the show will "
                           "not be seen. Give the desktop a longer time, or the watcher a shorter one (--after).");
    EXPECT_NE(warnings[1].find("B locks after 10 min of idleness, just as the show would start"), std::string::npos);
}

TEST(BlankTimers, gsettingsOutputGivesTheDelayAndZeroIsNever)
{
    const auto gnome = gsettingsBlankTimer("uint32 300\n", "GNOME blanks", 1s);
    ASSERT_TRUE(gnome);
    EXPECT_EQ(gnome->after, 300s);
    EXPECT_EQ(gnome->what, "GNOME blanks");
    // The last argument is the unit of the number: "5" with 1min is 5 min, while "uint32 300" with
    // 1s is 300 s. The type word in front is optional.
    EXPECT_EQ(gsettingsBlankTimer("5\n", "MATE", 1min)->after, 5min);
    EXPECT_EQ(gsettingsBlankTimer("int32 7", "MATE", 1min)->after, 7min);
    // Zero, empty output, an error text, a negative number and numbers too large must all give no
    // timer rather than a wrong one.
    for (const char* never : {"uint32 0", "", "No such schema “org.gnome.desktop.session”", "uint32 -5",
                              "uint32 99999999999999999999", "uint32 4294967295"})
        EXPECT_FALSE(gsettingsBlankTimer(never, "GNOME", 1s)) << never;
    // Minutes so many that they would overflow as milliseconds.
    EXPECT_FALSE(gsettingsBlankTimer("999999999999999912 ", "MATE", 1min));
}

TEST(BlankTimers, plasmaLocksAfterFiveMinutesUnlessToldOtherwise)
{
    const auto defaults = plasmaBlankTimers("", "");
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0].after, 5min);

    // Autolock=false wins over any Timeout, and Timeout counts in minutes. A Timeout of 0 means no
    // lock at all, not a lock at once.
    EXPECT_TRUE(plasmaBlankTimers("[Daemon]\nAutolock=false\nTimeout=1\n", "").empty());
    EXPECT_EQ(plasmaBlankTimers("[Daemon]\nTimeout=20\n", "")[0].after, 20min);
    EXPECT_TRUE(plasmaBlankTimers("[Daemon]\nTimeout=0\n", "").empty());
    EXPECT_TRUE(plasmaBlankTimers("[Daemon]\nTimeout=999999999999999912\n", "[AC][DPMSControl]\nidleTime=999999999999999912\n").empty());
}

TEST(BlankTimers, plasmaSwitchesTheScreenOffWhereItsGroupIsPresent)
{
    // idleTime counts in seconds, so 420 gives 7 min. The Battery group has a time too, yet only
    // the AC one is expected back.
    const std::string profiles = "[AC]\nicon=battery-charging\n\n[AC][DPMSControl]\nidleTime=420\n\n"
                                 "[Battery][DPMSControl]\nidleTime=120\n";

    const auto timers = plasmaBlankTimers("[Daemon]\nAutolock=false\n", profiles);

    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].after, 7min);
    EXPECT_EQ(timers[0].what, "Plasma switches the screen off (powermanagementprofilesrc, AC, DPMSControl)");
}

TEST(BlankTimers, kdeConfigValueFindsTheKeyInItsGroupOnly)
{
    // Timeout occurs four times, and only the 3 belongs to [Daemon]: the others stand before any
    // group, in another group and in a nested one. The spaces, the carriage return and the [$i]
    // suffix must not get into key or value.
    const std::string text = "# comment\nTimeout=1\n[Greeter]\nTimeout=2\n[Daemon]\n  Timeout = 3 \r\n"
                             "Autolock[$i]=false\n[Daemon][Extra]\nTimeout=4\n";

    EXPECT_EQ(kdeConfigValue(text, "Daemon", "Timeout"), "3");
    EXPECT_EQ(kdeConfigValue(text, "Daemon", "Autolock"), "false");
    // A nested group is asked for by its header without the outermost brackets.
    EXPECT_EQ(kdeConfigValue(text, "Daemon][Extra", "Timeout"), "4");
    EXPECT_EQ(kdeConfigValue(text, "Daemon", "Missing"), std::nullopt);
    EXPECT_EQ(kdeConfigValue(text, "Nowhere", "Timeout"), std::nullopt);
    EXPECT_EQ(kdeConfigValue("[Daemon", "Daemon", "Timeout"), std::nullopt);
}

TEST(BlankTimers, theXServersScreenSaverCountsWhenOn)
{
    EXPECT_EQ(xServerBlankTimer(600)->after, 10min);
    EXPECT_FALSE(xServerBlankTimer(0));
}

}  // namespace
}  // namespace tavorine
