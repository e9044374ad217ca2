/*
 * Checks the decoding of single Windows-1252 bytes: 80 to 9F have characters of their own, such as
 * U+20AC for 80, unassigned ones such as 81 keep their number, and A0 upward equals Latin-1.
 */
#include <gtest/gtest.h>

#include "options/Windows1252.h"

namespace tavorine {
namespace {

TEST(Windows1252, MapsTheHighControlRowAndLeavesLatin1AsItIs)
{
    const struct {
        char byte;
        char16_t expected;
    } cases[] = {
        {'A', u'A'},       {'\x80', u'\u20ac'}, {'\x81', u'\u0081'}, {'\x8a', u'\u0160'}, {'\x8d', u'\u008d'},
        {'\x96', u'\u2013'}, {'\x9f', u'\u0178'}, {'\xa0', u'\u00a0'}, {'\xe9', u'\u00e9'}, {'\xff', u'\u00ff'},
    };
    for (const auto& [byte, expected] : cases) {
        const QString text = decodeWindows1252(QByteArrayView(&byte, 1));
        ASSERT_EQ(text.size(), 1);
        // Through unsigned char, so that byte 80 prints as 128 and not as -128 where char is
        // signed.
        EXPECT_EQ(text[0].unicode(), expected) << "byte " << int(static_cast<unsigned char>(byte));
    }
}

}  // namespace
}  // namespace tavorine
