/*
 * Tests how the watcher's command line and its setting become a decision. parseDuration reads
 * times such as "5m", parseWatcherInvocation turns the arguments into a kind of start with an
 * optional time, and chooseIdleTime picks between that time, the setting and a default of 10 min.
 * All of them work on plain values, so nothing is started or enabled here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "idle/core/Duration.h"
#include "idle/core/WatcherInvocation.h"

namespace tavorine {
namespace {

using namespace std::chrono_literals;
using Kind = WatcherInvocation::Kind;

TEST(Duration, readsAWholeNumberWithItsUnitFromASecondToADay)
{
    // Both ends of the range are allowed: 1s passes and 0s does not, 86400s is exactly 24h and
    // 86401s is one too many. The unit is required and in lower case, with no spaces, sign or
    // fraction. The number of twenty digits must be refused, not wrap round into the range.
    const std::vector<std::pair<std::string, std::optional<std::chrono::milliseconds>>> cases = {
        {"30s", 30s}, {"5m", 5min}, {"1h", 1h}, {"1s", 1s}, {"24h", 24h}, {"1440m", 24h}, {"86400s", 24h},
        {"86401s", std::nullopt}, {"25h", std::nullopt}, {"0s", std::nullopt}, {"10", std::nullopt},
        {"m", std::nullopt}, {"", std::nullopt}, {"5 m", std::nullopt}, {" 5m", std::nullopt}, {"-5m", std::nullopt},
        {"5M", std::nullopt}, {"1.5m", std::nullopt}, {"5min", std::nullopt}, {"99999999999999999999s", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseDuration(text), expected) << '"' << text << '"';
}

TEST(Duration, isDescribedInItsLargestUnits)
{
    EXPECT_EQ(describeDuration(10min), "10 min");
    EXPECT_EQ(describeDuration(30s), "30 s");
    // Units that come to zero are left out: 90 min has no seconds to tell, and 10 min no hours.
    EXPECT_EQ(describeDuration(90min), "1 h 30 min");
    EXPECT_EQ(describeDuration(65s), "1 min 5 s");
    EXPECT_EQ(describeDuration(250ms), "250 ms");
}

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    Kind kind;
    // Empty means that no time was given, which chooseIdleTime needs in order to fall back on the
    // setting.
    std::optional<std::chrono::milliseconds> after = std::nullopt;
    bool verbose = false;
};

class WatcherInvocationTest : public ::testing::TestWithParam<Case> {};

TEST_P(WatcherInvocationTest, argumentsDecideTheStart)
{
    const Case& c = GetParam();

    const WatcherInvocation invocation = parseWatcherInvocation(c.arguments);

    EXPECT_EQ(invocation.kind, c.kind) << invocation.problem;
    EXPECT_EQ(invocation.after, c.after);
    EXPECT_EQ(invocation.verbose, c.verbose);
    // A problem is told exactly when the start is refused.
    EXPECT_EQ(invocation.problem.empty(), c.kind != Kind::Refused);
}

// Help wins even over an argument that would be refused by itself. Of several --after the last
// counts, and repeating --enable does no harm, but --enable with --disable contradicts itself and
// is refused.
INSTANTIATE_TEST_SUITE_P(Starts, WatcherInvocationTest,
    ::testing::Values(
        Case{"bareStartWatches", {}, Kind::Watch},
        Case{"after", {"--after", "30s"}, Kind::Watch, 30s},
        Case{"afterWithEquals", {"--after=5m"}, Kind::Watch, 5min},
        Case{"theLastAfterCounts", {"--after", "1m", "--after", "2m"}, Kind::Watch, 2min},
        Case{"verbose", {"--verbose", "--after", "1h"}, Kind::Watch, 1h, true},
        Case{"shortVerbose", {"-v"}, Kind::Watch, std::nullopt, true},
        Case{"enable", {"--enable"}, Kind::Enable},
        Case{"disable", {"--disable"}, Kind::Disable},
        Case{"enableTwice", {"--enable", "--enable"}, Kind::Enable},
        Case{"helpWinsAnywhere", {"--after", "nonsense", "--help"}, Kind::Help},
        Case{"version", {"--version"}, Kind::Version},
        Case{"afterWithoutTime", {"--after"}, Kind::Refused},
        Case{"afterWithoutUnit", {"--after", "10"}, Kind::Refused},
        Case{"afterEmpty", {"--after="}, Kind::Refused},
        Case{"enableAndDisable", {"--enable", "--disable"}, Kind::Refused},
        Case{"unknownArgument", {"/s"}, Kind::Refused},
        Case{"aShowSwitchIsNoWatcherArgument", {"--root"}, Kind::Refused}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IdleTime, commandLineThenSettingThenTenMinutes)
{
    WatcherInvocation given;
    given.after = 30s;
    const WatcherInvocation bare;
    std::string warning;

    EXPECT_EQ(chooseIdleTime(given, "5m", warning), 30s);
    EXPECT_EQ(chooseIdleTime(bare, "5m", warning), 5min);
    EXPECT_EQ(warning, "");
    // An empty setting counts as not set: the default applies without a warning, unlike a setting
    // that cannot be read.
    EXPECT_EQ(chooseIdleTime(bare, "", warning), 10min);
    EXPECT_EQ(warning, "");
}

TEST(IdleTime, aSettingThatIsNoTimeIsToldAndPassedOver)
{
    std::string warning;

    // The warning quotes the setting as written and names the time used instead, so the user can
    // find and mend it.
    EXPECT_EQ(chooseIdleTime(WatcherInvocation{}, "soon", warning), 10min);
    EXPECT_EQ(warning, "the setting After=soon in [Idle] is not a time (give a whole number with s, m or h, such as "
                       "30s, 5m or 1h, from 1s to 24h); waiting 10 min instead");
}

}  // namespace
}  // namespace tavorine
