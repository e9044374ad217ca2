/*
 * Checks the UTF-8 helpers in both directions: judging bytes, appending a character as bytes, and
 * turning bytes into characters. Validation and decoding must refuse the same kinds of malformed
 * input, such as overlong forms, surrogates and sequences cut short.
 */
#include <gtest/gtest.h>

#include "package/Utf8.h"

namespace tavorine {
namespace {

TEST(Utf8, TakesWellFormedTextOnly)
{
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},  // é € and an emoji
        {"\xf4\x8f\xbf\xbf", true},                         // U+10FFFF
        {"\xc3", false},                                    // cut short
        {"\xc0\xaf", false},                                // overlong /
        {"\xe0\x80\xaf", false},                            // overlong, three bytes
        {"\xed\xa0\x80", false},                            // a surrogate
        {"\xf4\x90\x80\x80", false},                        // past U+10FFFF
        {"\x80", false},                                    // a lone continuation
        {"\xe9t\xe9", false},                               // Windows-1252
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(isValidUtf8(bytes), valid) << bytes;
}

TEST(Utf8, EncodesEachLength)
{
    std::string text;
    // One character for each length from one to four bytes. All go into the same string, so
    // appending must keep what is already there.
    for (const char32_t code : {U'A', U'\u00e9', U'\u20ac', U'\U0001F600'})
        appendUtf8(text, code);
    EXPECT_EQ(text, "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
}

TEST(Utf8, GivesTheCharactersOfWellFormedTextOnly)
{
    EXPECT_EQ(codePointsOfUtf8("A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"), std::u32string(U"A\u00e9\u20ac\U0001F600"));
    // Empty text is well formed and gives an empty string, which differs from the nullopt of a
    // refusal.
    EXPECT_EQ(codePointsOfUtf8(""), std::u32string());
    for (const char* bytes : {"\xc0\xaf", "\xed\xa0\x80", "caf\xe9", "\xe2\x82"})
        EXPECT_EQ(codePointsOfUtf8(bytes), std::nullopt) << bytes;
}

}  // namespace
}  // namespace tavorine
