/*
 * Checks naturalLess by sorting mixed file names and by comparing nearly equal names both ways.
 * Runs of digits count by value and letters without case, and names that tie on both still get a
 * fixed order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pack/NaturalOrder.h"

namespace tavorine {
namespace {

TEST(NaturalOrder, numbersCountByValueAndLettersIgnoreCase)
{
    // The long run of nines is past what a 64-bit integer holds, yet must still sort last. img02
    // and img2 are equal in value, and the one with the leading zero goes first.
    std::vector<std::string> names = {"img10.jpg", "IMG3.jpg", "img2.jpg", "img1.jpg", "a/img9.jpg", "img02.jpg",
                                      "img1b.jpg", "img1a.jpg", "b", "B", "img100.jpg", "img99999999999999999999.jpg"};
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return naturalLess(a, b); });
    const std::vector<std::string> expected = {"a/img9.jpg", "B", "b", "img1.jpg", "img1a.jpg", "img1b.jpg", "img02.jpg",
                                               "img2.jpg", "IMG3.jpg", "img10.jpg", "img100.jpg",
                                               "img99999999999999999999.jpg"};
    EXPECT_EQ(names, expected);
}

TEST(NaturalOrder, isAStrictOrder)
{
    const std::vector<std::string> names = {"", "0", "00", "1", "01", "a", "A", "a1", "a01", "a1b", "photo 10", "photo 9"};
    for (const std::string& a : names) {
        EXPECT_FALSE(naturalLess(a, a)) << a;
        for (const std::string& b : names) {
            // Exactly one of two different names must come first, also for pairs such as 1 and 01
            // or a and A.
            if (a != b) {
                EXPECT_NE(naturalLess(a, b), naturalLess(b, a)) << a << " / " << b;
            }
        }
    }
}

}  // namespace
}  // namespace tavorine
