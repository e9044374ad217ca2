/*
 * Checks how program arguments and an optional host window value become an Invocation, and how
 * window number text is parsed. A table of Case rows feeds one parameterised body, which compares
 * the kind, target, rebuilt command line and presence of a problem text. parseWindowId is then
 * called directly with boundary values and malformed text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "startup/Invocation.h"

namespace tavorine {
namespace {

using Kind = Invocation::Kind;
using Target = ShowTarget::Kind;

struct Case {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold no
    // blanks or dashes.
    const char* name;
    std::vector<std::string> arguments;
    // Empty optional means the variable is not set; an empty string means it is set but blank.
    // Both must give the same bare start.
    std::optional<std::string> hostWindow;  // XSCREENSAVER_WINDOW
    Kind kind;
    // Rows that leave out the target and command line still check them, against a default target
    // and an empty string. So "/S:12" with host window 99 must give Hosted with no command line
    // left over.
    ShowTarget target = {};
    std::string commandLine = {};
};

class InvocationTest : public ::testing::TestWithParam<Case> {};

TEST_P(InvocationTest, argumentsAndHostWindowDecideTheStart)
{
    const Case& c = GetParam();

    const Invocation invocation = parseInvocation(c.arguments, c.hostWindow);

    EXPECT_EQ(invocation.kind, c.kind) << invocation.problem;
    EXPECT_EQ(invocation.target, c.target);
    EXPECT_EQ(invocation.commandLine, c.commandLine);
    // A problem text must be there exactly when the start is refused.
    EXPECT_EQ(invocation.problem.empty(), c.kind != Kind::Refused);
}

// Arguments are joined with one blank, so "/p" and "1234" give "/p 1234". A host value takes over
// a bare start, the root option and the show switch, but "/c" and "/?" stay switches.
INSTANTIATE_TEST_SUITE_P(Starts, InvocationTest,
    ::testing::Values(
        Case{"switchesGoToTheLoadHandler", {"/p", "1234"}, {}, Kind::Switch, {}, "/p 1234"},
        Case{"bareStartIsTheSwitchlessStart", {}, {}, Kind::Switch},
        Case{"blankHostVariableCountsAsUnset", {}, "", Kind::Switch},
        Case{"help", {"--help"}, {}, Kind::Help},
        Case{"helpAfterASwitch", {"/s", "--help"}, "0x10", Kind::Help},
        Case{"version", {"--version"}, {}, Kind::Version},
        Case{"singleDashHelpIsAnUnknownSwitch", {"-help"}, {}, Kind::Switch, {}, "-help"},
        Case{"windowIdInHex", {"-window-id", "0x2a00007"}, {}, Kind::Hosted, {Target::HostWindow, 0x2a00007}},
        Case{"windowIdInDecimal", {"--window-id", "44040199"}, {}, Kind::Hosted, {Target::HostWindow, 44040199}},
        Case{"windowIdBeatsTheHostVariable", {"--window-id", "7"}, "0x10", Kind::Hosted, {Target::HostWindow, 7}},
        Case{"rootWithoutHostIsTheRootWindow", {"-root"}, {}, Kind::Hosted, {Target::RootWindow}},
        Case{"doubleDashRoot", {"--root"}, {}, Kind::Hosted, {Target::RootWindow}},
        Case{"rootWithHostIsTheHostsWindow", {"--root"}, "0x1c00003", Kind::Hosted, {Target::HostWindow, 0x1c00003}},
        Case{"hostVariableAloneHostsABareStart", {}, "0X1C00003", Kind::Hosted, {Target::HostWindow, 0x1c00003}},
        Case{"hostVariableHostsTheShowSwitch", {"/S:12"}, "99", Kind::Hosted, {Target::HostWindow, 99}},
        Case{"hostVariableLeavesTheOptionsDialogAlone", {"/c"}, "99", Kind::Switch, {}, "/c"},
        Case{"hostVariableLeavesTheAboutBoxAlone", {"/?"}, "99", Kind::Switch, {}, "/?"},
        Case{"windowIdMissing", {"-window-id"}, {}, Kind::Refused},
        Case{"windowIdNotANumber", {"--window-id", "root"}, {}, Kind::Refused},
        Case{"windowIdZero", {"--window-id", "0"}, {}, Kind::Refused},
        Case{"hostVariableNotANumber", {"--root"}, "window", Kind::Refused},
        Case{"hostVariableBadForABareStart", {}, "0x", Kind::Refused}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(WindowIdTest, windowNumbersAreWholeDecimalOrHexXids)
{
    EXPECT_EQ(parseWindowId("1"), 1u);
    EXPECT_EQ(parseWindowId("0xffffffff"), 0xffffffffu);
    EXPECT_EQ(parseWindowId("0x2A00007"), 0x2a00007u);
    // The last two are both 2^32, one past the largest accepted number 0xffffffff. Signs, blanks
    // and trailing characters make the whole text invalid rather than being skipped.
    for (const char* bad : {"", "0", "0x0", "0x", "-5", "+5", " 5", "5 ", "12ab", "0x1g", "4294967296", "0x100000000"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(parseWindowId(bad), std::nullopt);
    }
}

}  // namespace
}  // namespace tavorine
