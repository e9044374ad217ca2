#include <gtest/gtest.h>

#include "package/Windows1252.h"

namespace tavorine {
namespace {

TEST(Windows1252, MapsTheHighControlRowAndLeavesLatin1AsItIs)
{
    const struct {
        char byte;
        const char* expected;  // UTF-8
    } cases[] = {
        {'A', "A"},           {'\x80', "\u20ac"}, {'\x81', "\u0081"}, {'\x8a', "\u0160"}, {'\x8d', "\u008d"},
        {'\x96', "\u2013"}, {'\x9f', "\u0178"}, {'\xa0', "\u00a0"}, {'\xe9', "\u00e9"}, {'\xff', "\u00ff"},
    };
    for (const auto& [byte, expected] : cases)
        EXPECT_EQ(decodeWindows1252(std::string_view(&byte, 1)), expected)
            << "byte " << int(static_cast<unsigned char>(byte));
}

}  // namespace
}  // namespace tavorine
