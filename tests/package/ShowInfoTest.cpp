/*
 * Checks how the bytes of a show's information file become numbered lines: the line ends, one text
 * encoding for the whole file, and the limits on lines and bytes. The table cases write raw bytes
 * to a scratch folder, read them back through ShowInfo::read and collect every line, so both the
 * texts and their number are compared. Separate tests cover unreadable paths, line numbers out of
 * range and how the path is built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/ScratchFolder.h"
#include "package/ShowInfo.h"

namespace tavorine {
namespace {

using Lines = std::vector<std::string>;

struct FileCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FileCase. Failures then show the case's name.
void PrintTo(const FileCase& value, std::ostream* out)
{
    *out << value.name;
}

class ShowInfoFile : public ::testing::TestWithParam<FileCase> {
protected:
    fakes::ScratchFolder folder;
};

Lines linesOf(const ShowInfo& info)
{
    Lines lines;
    // Numbers start at 1. The test is for an absent line, not an empty one, so an empty line in
    // the middle does not end the loop.
    for (int number = 1; info.line(number); ++number)
        lines.push_back(*info.line(number));
    return lines;
}

// The line end goes before each line but the first, so the text ends without one. The count must
// not pass the size of the list.
std::string joined(const Lines& lines, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += (i ? "\r\n" : "") + lines[i];
    return text;
}

TEST_P(ShowInfoFile, ReadsTheFirstTenLines)
{
    const std::optional<ShowInfo> info = ShowInfo::read(folder.writeText("info.tvr", GetParam().bytes));
    ASSERT_TRUE(info);
    EXPECT_EQ(linesOf(*info), GetParam().lines);
}

// Two lines more than the reader keeps, so "11" and "12" must not turn up in the result.
const Lines kTwelve = {"t", "a", "c", "u", "e", "v", "7", "i.png", "3", "24", "11", "12"};

// A line end closes a line and does not open another: a lone CR LF gives one empty line, while an
// empty file gives none. The last argument turns each case's name into the test's name, so names
// must be unique.
INSTANTIATE_TEST_SUITE_P(
    LineEndsAndText, ShowInfoFile,
    ::testing::Values(
        FileCase{"CrLf", "one\r\ntwo\r\nthree\r\n", {"one", "two", "three"}},
        FileCase{"CrAlone", "one\rtwo\rthree", {"one", "two", "three"}},
        FileCase{"LfAlone", "one\ntwo\nthree\n", {"one", "two", "three"}},
        FileCase{"Mixed", "one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
        FileCase{"EmptyLinesKept", "one\r\n\r\n\r\nfour\r\n", {"one", "", "", "four"}},
        FileCase{"LfCrIsTwoLineEnds", "one\n\rtwo", {"one", "", "two"}},
        FileCase{"EmptyFile", "", {}},
        FileCase{"OnlyALineEnd", "\r\n", {""}},
        FileCase{"BlanksKept", " one \r\n\ttwo", {" one ", "\ttwo"}},
        FileCase{"TwelveLinesGiveTen", joined(kTwelve, 12), Lines(kTwelve.begin(), kTwelve.begin() + 10)},
        FileCase{"Utf8", "Caf\xc3\xa9 \xe2\x82\xac\r\nna\xc3\xafve", {"Café €", "naïve"}},
        FileCase{"Utf8MarkDropped", "\xef\xbb\xbfTitle\r\nAuthor", {"Title", "Author"}},
        FileCase{"Windows1252", "Caf\xe9 \x80\r\nna\xefve \x93quoted\x94", {"Café €", "naïve “quoted”"}},
        // One invalid byte anywhere makes the whole file Windows-1252.
        FileCase{"OneEncodingPerFile", "Caf\xc3\xa9\r\n\xe9", {"CafÃ©", "é"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowInfo, StopsReadingAtOneMebibyte)
{
    fakes::ScratchFolder folder;
    std::string bytes(ShowInfo::kReadLimit + 10, 'x');
    // The first line fills the bytes before this one, and two x's remain before the limit.
    bytes[ShowInfo::kReadLimit - 3] = '\n';
    // This line end lies past the limit. Were it read, the second line would be four x's and a
    // third would follow.
    bytes[ShowInfo::kReadLimit + 2] = '\n';

    const std::optional<ShowInfo> info = ShowInfo::read(folder.writeText("big.tvr", bytes));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->line(1)->size(), ShowInfo::kReadLimit - 3);
    EXPECT_EQ(*info->line(2), "xx");
    EXPECT_FALSE(info->line(3));
}

TEST(ShowInfo, CannotReadAFolderOrAMissingFile)
{
    fakes::ScratchFolder folder;
    EXPECT_FALSE(ShowInfo::read(folder.addFolder("a.tvr")));
    EXPECT_FALSE(ShowInfo::read(folder.file("missing.tvr")));
}

TEST(ShowInfo, LineNumbersOutsideTheFileGiveNothing)
{
    fakes::ScratchFolder folder;
    const std::optional<ShowInfo> info = ShowInfo::read(folder.writeText("i.tvr", std::string_view("one\r\ntwo")));
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->line(0));
    EXPECT_FALSE(info->line(3));
}

TEST(ShowInfo, PathJoinsFolderAndShowAsWritten)
{
    EXPECT_EQ(ShowInfo::pathFor("/p", "s"), "/p/s/s.tvr");
    EXPECT_EQ(ShowInfo::pathFor("/p/", "s"), "/p//s/s.tvr");
    EXPECT_EQ(ShowInfo::pathFor("/p", ""), "/p//.tvr");
}

}  // namespace
}  // namespace tavorine
