/*
 * Checks reading a path into a string with an upper limit on the bytes, against real files, links,
 * pipes and folders made in a scratch folder. A refusal gives an empty result and, when the caller
 * passes a string for it, the reason in words.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "fakes/ScratchFolder.h"
#include "package/RegularFile.h"

namespace tavorine {
namespace {

TEST(RegularFile, ReadsAFileUpToTheLimit)
{
    fakes::ScratchFolder folder;
    const std::string path = folder.writeText("a.txt", std::string_view("abcdef"));
    EXPECT_EQ(readRegularFile(path, 100), "abcdef");
    // A file longer than the limit is cut there, not refused: six bytes at a limit of four give
    // the first four.
    EXPECT_EQ(readRegularFile(path, 4), "abcd");
    std::filesystem::create_symlink(path, folder.file("link"));
    EXPECT_EQ(readRegularFile(folder.file("link"), 100), "abcdef");
}

// None of these may block or be read as a file.
TEST(RegularFile, RefusesWhatIsNotARegularFileWithoutBlocking)
{
    fakes::ScratchFolder folder;
    // Nothing opens this pipe for writing, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    // The link names itself, so following it never reaches a file.
    std::filesystem::create_symlink(folder.file("loop"), folder.file("loop"));
    const struct {
        std::string path;
        const char* problem;
    } cases[] = {
        {folder.file("fifo"), "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {folder.addFolder("dir"), "is a folder, not a file"},
        {folder.file("loop"), "Too many levels of symbolic links"},
        {folder.file("missing"), "No such file or directory"},
    };
    for (const auto& [path, expected] : cases) {
        std::string problem;
        EXPECT_FALSE(readRegularFile(path, 100, &problem)) << path;
        EXPECT_EQ(problem, expected) << path;
    }
}

TEST(RegularFile, AFileThatCannotBeReadGivesNothing)
{
    // Opens as a regular file, but reading the unmapped start of the
    // address space fails.
    EXPECT_FALSE(readRegularFile("/proc/self/mem", 100));
}

}  // namespace
}  // namespace tavorine
