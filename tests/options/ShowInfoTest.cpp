/*
 * Checks how the text of a show's .tvr file becomes numbered lines. Bytes are written to a
 * temporary file, read back with ShowInfo::read and walked with line(), which counts from 1 and
 * gives nothing outside the file. The table covers line ends, encodings and the limit of ten
 * lines; the single tests cover the size limit, unreadable paths and how the path is put together.
 */
#include <gtest/gtest.h>

#include "PackageFolder.h"
#include "options/ShowInfo.h"

namespace tavorine {
namespace {

struct FileCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
};

// GoogleTest finds this through the argument's namespace and prints the case's name in a failure,
// not its raw bytes.
void PrintTo(const FileCase& value, std::ostream* out)
{
    *out << value.name;
}

class ShowInfoFile : public ::testing::TestWithParam<FileCase> {
protected:
    test::PackageFolder folder;
};

// Stops at the first number without a line. An empty line must therefore still count as present,
// or EmptyLinesKept would end after "one".
QStringList linesOf(const ShowInfo& info)
{
    QStringList lines;
    for (int number = 1; info.line(number); ++number)
        lines.append(*info.line(number));
    return lines;
}

TEST_P(ShowInfoFile, ReadsTheFirstTenLines)
{
    folder.addFile(QStringLiteral("info.tvr"), GetParam().bytes);
    const std::optional<ShowInfo> info = ShowInfo::read(folder.path() + QStringLiteral("/info.tvr"));
    ASSERT_TRUE(info);
    EXPECT_EQ(linesOf(*info), GetParam().lines);
}

const QStringList kTwelve = {"t", "a", "c", "u", "e", "v", "7", "i.png", "3", "24", "11", "12"};

// A final line end starts no further line: CR LF alone is one empty line, while an empty file has
// none. In LfCrIsTwoLineEnds the LF ends "one" and the CR ends an empty line. The lone E9 in the
// last case is invalid UTF-8, so the C3 A9 before it decodes as two characters as well.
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
        FileCase{"TwelveLinesGiveTen", kTwelve.join(QStringLiteral("\r\n")).toUtf8(), kTwelve.mid(0, 10)},
        FileCase{"Utf8", "Caf\xc3\xa9 \xe2\x82\xac\r\nna\xc3\xafve", {"Café €", "naïve"}},
        FileCase{"Utf8MarkDropped", "\xef\xbb\xbfTitle\r\nAuthor", {"Title", "Author"}},
        FileCase{"Windows1252", "Caf\xe9 \x80\r\nna\xefve \x93quoted\x94", {"Café €", "naïve “quoted”"}},
        // One invalid byte anywhere makes the whole file Windows-1252.
        FileCase{"OneEncodingPerFile", "Caf\xc3\xa9\r\n\xe9", {"CafÃ©", "é"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowInfo, StopsReadingAtOneMebibyte)
{
    test::PackageFolder folder;
    QByteArray bytes(ShowInfo::kReadLimit + 10, 'x');
    bytes[ShowInfo::kReadLimit - 3] = '\n';
    bytes[ShowInfo::kReadLimit + 2] = '\n';
    folder.addFile(QStringLiteral("big.tvr"), bytes);

    const std::optional<ShowInfo> info = ShowInfo::read(folder.path() + QStringLiteral("/big.tvr"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->line(1)->size(), ShowInfo::kReadLimit - 3);
    EXPECT_EQ(*info->line(2), QStringLiteral("xx"));
    EXPECT_FALSE(info->line(3));
}

TEST(ShowInfo, CannotReadAFolderOrAMissingFile)
{
    test::PackageFolder folder;
    // Unlike an empty file, which reads as no lines, a folder gives no ShowInfo at all, even with
    // the right ending.
    folder.addFolder(QStringLiteral("a.tvr"));
    EXPECT_FALSE(ShowInfo::read(folder.path() + QStringLiteral("/a.tvr")));
    EXPECT_FALSE(ShowInfo::read(folder.path() + QStringLiteral("/missing.tvr")));
}

TEST(ShowInfo, LineNumbersOutsideTheFileGiveNothing)
{
    test::PackageFolder folder;
    folder.addFile(QStringLiteral("i.tvr"), "one\r\ntwo");
    const std::optional<ShowInfo> info = ShowInfo::read(folder.path() + QStringLiteral("/i.tvr"));
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->line(0));
    EXPECT_FALSE(info->line(3));
}

TEST(ShowInfo, PathJoinsFolderAndShowAsWritten)
{
    EXPECT_EQ(ShowInfo::pathFor(QStringLiteral("/p"), QStringLiteral("s")), QStringLiteral("/p/s/s.tvr"));
    EXPECT_EQ(ShowInfo::pathFor(QStringLiteral("/p/"), QStringLiteral("s")), QStringLiteral("/p//s/s.tvr"));
    // The empty name still gets both separators: "/p", "/", nothing, "/", nothing, ".tvr".
    EXPECT_EQ(ShowInfo::pathFor(QStringLiteral("/p"), QString()), QStringLiteral("/p//.tvr"));
}

}  // namespace
}  // namespace tavorine
