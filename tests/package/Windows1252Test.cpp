/*
 * Checks conversion between Windows-1252 bytes and UTF-8 text. Decoding gives every byte a
 * character, and encoding takes back exactly those characters.
 */
#include <gtest/gtest.h>

#include "package/Windows1252.h"

namespace tavorine {
namespace {

TEST(Windows1252, MapsTheHighControlRowAndLeavesLatin1AsItIs)
{
    const struct {
        // Bytes 81 and 8D have no printable character in the page and become the control
        // characters of the same number, which lets them survive a round trip.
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

TEST(Windows1252, EncodingIsTheExactInverseOfDecoding)
{
    // The counter is an int because a char could not reach 256 to end the loop.
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        EXPECT_EQ(encodeWindows1252(decodeWindows1252(std::string_view(&byte, 1))), std::string(1, byte)) << value;
    }
}

// One character that does not fit refuses the whole text, and so does input that is not UTF-8,
// like the last case.
TEST(Windows1252, RefusesWhatThePageCannotHold)
{
    // U+0080 is no character of the page: its byte stands for the euro sign.
    for (const char* text : {"\u0080", "\u0100", "\u4e2d", "\U0001F600", "caf\xe9"})
        EXPECT_EQ(encodeWindows1252(text), std::nullopt) << text;
    EXPECT_EQ(encodeWindows1252("\u20ac 5, na\u00efve \u2013 \u201cquoted\u201d"), "\x80 5, na\xefve \x96 \x93quoted\x94");
}

}  // namespace
}  // namespace tavorine
