/*
 * Checks how arguments are joined into one command line and how a switch is read from such a text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/CommandLine.h"

namespace tavorine {
namespace {

struct Switch {
    const char* name;
    const char* commandLine;
    const char* expected;
};

class SwitchTest : public ::testing::TestWithParam<Switch> {};

TEST_P(SwitchTest, switchIsTheFirstTwoCharactersUpperCased)
{
    EXPECT_EQ(switchOf(GetParam().commandLine), GetParam().expected);
}

// Nothing is trimmed, so a leading blank counts as the first of the two characters and pushes the
// letter out. Shorter texts come back at their own length.
INSTANTIATE_TEST_SUITE_P(CommandLines, SwitchTest,
    ::testing::Values(
        Switch{"lowerCase", "/s", "/S"},
        Switch{"upperCase", "/S", "/S"},
        Switch{"windowNumberCut", "/s:123", "/S"},
        Switch{"optionsWindowNumberCut", "/c:1234", "/C"},
        Switch{"argumentCut", "/p 1234", "/P"},
        Switch{"questionMark", "/?", "/?"},
        Switch{"dash", "-s", "-S"},
        Switch{"oneCharacter", "/", "/"},
        Switch{"twoBlanks", "  ", "  "},
        Switch{"leadingBlank", " /s", " /"},
        Switch{"empty", "", ""}),
    [](const ::testing::TestParamInfo<Switch>& info) { return std::string(info.param.name); });

// A blank goes between neighbours even when one is empty: two empty arguments give one blank, and
// an empty one in the middle leaves two.
TEST(CommandLineTest, argumentsAreJoinedBySingleBlanks)
{
    EXPECT_EQ(commandLineText({}), "");
    EXPECT_EQ(commandLineText({"/s"}), "/s");
    EXPECT_EQ(commandLineText({"/p", "1234"}), "/p 1234");
    EXPECT_EQ(commandLineText({"", ""}), " ");
    EXPECT_EQ(commandLineText({"/a", "", "5"}), "/a  5");
}

}  // namespace
}  // namespace tavorine
