/*
 * Checks the folder, picture and tune paths made from a parent folder, a show name and a number.
 * The parts are joined as they stand, with no clean-up of slashes or blanks.
 */
#include <gtest/gtest.h>

#include <string>

#include "package/ShowPaths.h"

namespace tavorine {
namespace {

// The first three values after the name are the input, the last three the expected paths.
struct Paths {
    const char* name;
    const char* dir;
    const char* show;
    int number;
    const char* folder;
    const char* picture;
    const char* tune;
};

class ShowPathsTest : public ::testing::TestWithParam<Paths> {};

TEST_P(ShowPathsTest, pathsAreJoinedWithOneSlashExactlyAsWritten)
{
    const Paths& c = GetParam();
    EXPECT_EQ(showFolder(c.dir, c.show), c.folder);
    EXPECT_EQ(picturePath(c.dir, c.show, c.number), c.picture);
    EXPECT_EQ(tunePath(c.dir, c.show, c.number), c.tune);
}

// Numbers are not padded, and a picture's follows a dot while a tune's follows the name directly.
// An empty parent still gets its slash, so the path starts at the root.
INSTANTIATE_TEST_SUITE_P(Folders, ShowPathsTest,
    ::testing::Values(
        Paths{"plain", "/shows", "test", 1, "/shows/test", "/shows/test/test.1", "/shows/test/test1.mid"},
        Paths{"trailingSlashDoubles", "/shows/", "test", 12, "/shows//test", "/shows//test/test.12",
              "/shows//test/test12.mid"},
        Paths{"relativeWithBlank", "shows", "my show", 998, "shows/my show", "shows/my show/my show.998",
              "shows/my show/my show998.mid"},
        Paths{"emptyFolder", "", "test", 1, "/test", "/test/test.1", "/test/test1.mid"}),
    [](const ::testing::TestParamInfo<Paths>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavorine
