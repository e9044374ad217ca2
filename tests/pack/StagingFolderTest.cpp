/*
 * Checks the life of a StagingFolder: made beside its target, filled by the caller, then either
 * moved into the target's place by commit or removed when the object goes. Entry counts of the
 * parent folder show that nothing stays behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "SampleFiles.h"
#include "fakes/ScratchFolder.h"
#include "pack/StagingFolder.h"

namespace tavorine {
namespace {

namespace fs = std::filesystem;

// Hidden entries count too, so a leftover staging folder with its leading dot would show.
std::size_t entryCount(const std::string& folder)
{
    return std::size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(StagingFolder, isHiddenBesideItsTargetAndGoesUnlessCommitted)
{
    fakes::ScratchFolder scratch;
    std::string path;
    {
        auto staging = StagingFolder::create(scratch.file("shows/holiday"), nullptr);
        ASSERT_TRUE(staging);
        // Copied out because the object is gone by the time the path is checked.
        path = staging->path();
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(scratch.file("shows")));
        EXPECT_TRUE(fs::path(path).filename().string().starts_with(".holiday."));
        test::writeBytes(path + "/holiday.1", "x");
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(entryCount(scratch.file("shows")), 0u);
}

TEST(StagingFolder, takesTheTargetsPlaceReplacingOnlyWhenAsked)
{
    fakes::ScratchFolder scratch;
    test::writeBytes(scratch.file("shows/holiday/old"), "x");
    auto staging = StagingFolder::create(scratch.file("shows/holiday"), nullptr);
    ASSERT_TRUE(staging);
    test::writeBytes(staging->path() + "/new", "x");
    // The folder is for everyone the umask lets read it, not private as made.
    struct stat status {};
    ASSERT_EQ(::stat(staging->path().c_str(), &status), 0);
    // umask can only be read by setting it, so it is put back at once. With a mask of 022 the
    // folder must have mode 0755.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0777 & ~mask);

    std::string problem;
    EXPECT_FALSE(staging->commit(false, &problem));
    EXPECT_EQ(problem, scratch.file("shows/holiday") + " exists already");
    EXPECT_TRUE(fs::exists(scratch.file("shows/holiday/old")));

    // The refused commit must leave the staged files intact, since the same object is committed
    // again here.
    EXPECT_TRUE(staging->commit(true, &problem)) << problem;
    EXPECT_TRUE(fs::exists(scratch.file("shows/holiday/new")));
    EXPECT_FALSE(fs::exists(scratch.file("shows/holiday/old")));
    EXPECT_EQ(entryCount(scratch.file("shows")), 1u);
}

}  // namespace
}  // namespace tavorine
