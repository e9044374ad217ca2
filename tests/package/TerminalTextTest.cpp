#include <gtest/gtest.h>

#include "package/TerminalText.h"

namespace tavorine {
namespace {

TEST(TerminalText, controlCharactersAndStrayBytesAreEscapedTheRestKept)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Holiday 2024 \xc3\xa9t\xc3\xa9 \xe2\x82\xac C:\\shows", "Holiday 2024 \xc3\xa9t\xc3\xa9 \xe2\x82\xac C:\\shows"},
        // A title that would set the terminal's title and clear its screen.
        {"\x1b]0;owned\a\x1b[2J", "\\e]0;owned\\a\\e[2J"},
        {"two\nlines\r\tand\b", "two\\nlines\\r\\tand\\b"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
        // CSI as one C1 character, and as a Windows-1252 byte.
        {"\xc2\x9b" "2J \xc2\xa0", "\\u009b2J \xc2\xa0"},
        {"caf\xe9 \x9b" "2J \xe2\x82", "caf\\xe9 \\x9b2J \\xe2\\x82"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(terminalText(text), shown) << shown;
}

}  // namespace
}  // namespace tavorine
