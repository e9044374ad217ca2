/*
 * Checks how the fields of a show become the bytes of its information file, and that
 * ShowInfo::parse gives the same fields back. The fields helper supplies a complete valid record,
 * so a test varies just the title and author. Bytes are compared directly as well as read back,
 * since a round trip alone would not tell which encoding was chosen.
 */
#include <gtest/gtest.h>

#include "package/ShowInfo.h"
#include "package/ShowInfoWriter.h"

namespace tavorine {
namespace {

ShowInfoFields fields(std::string title, std::string author = "An author")
{
    ShowInfoFields info;
    info.title = std::move(title);
    info.author = std::move(author);
    info.company = "A company";
    info.webAddress = "https://example.org/show";
    info.email = "me@example.org";
    info.version = "1.2";
    info.icon = "icon.png";
    info.speedCode = "3";
    info.pictureCount = 24;
    return info;
}

// What the options dialog reads back, line by line.
void expectReadBack(const std::string& bytes, const ShowInfoFields& info)
{
    const ShowInfo read = ShowInfo::parse(bytes);
    const std::string expected[] = {info.title, info.author, info.company, info.webAddress, info.email, info.version,
                                    "", info.icon, info.speedCode, std::to_string(info.pictureCount)};
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(read.line(n), expected[n - 1]) << "line " << n << " of " << info.title;
    // The CR LF that closes the tenth line must not count as the start of an eleventh.
    EXPECT_EQ(read.line(11), std::nullopt);
}

TEST(ShowInfoWriter, TenLinesEachEndedByCrLf)
{
    const auto bytes = encodeShowInfo(fields("Holiday"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "Holiday\r\nAn author\r\nA company\r\nhttps://example.org/show\r\nme@example.org\r\n1.2\r\n\r\n"
                      "icon.png\r\n3\r\n24\r\n");
}

TEST(ShowInfoWriter, WesternTextGoesInWindows1252AndTheRestInUtf8)
{
    const struct {
        const char* title;  // UTF-8
        const char* author;
        // The encoding is chosen for the whole file: Chinese or an emoji in the title puts the
        // author in UTF-8 too. One literal below is split after \x80 because a hex escape would
        // take the following 5 as another digit.
        const char* firstLine;  // as written
    } cases[] = {
        {"Plain", "Andr\u00e9", "Plain"},
        {"Caf\u00e9 \u20ac5 \u2013 na\u00efve", "Andr\u00e9", "Caf\xe9 \x80" "5 \x96 na\xefve"},
        {"\u4e2d\u6587", "Andr\u00e9", "\u4e2d\u6587"},
        {"caf\u00e9 \U0001F600", "Andr\u00e9", "caf\u00e9 \U0001F600"},
        // In Windows-1252 these are C3 A9, which a reader would take for
        // UTF-8 and show as one letter...
        {"\u00c3\u00a9", "An author", "\u00c3\u00a9"},
        // ...unless another line makes the file no UTF-8.
        {"\u00c3\u00a9", "Andr\u00e9", "\xc3\xa9"},
    };
    for (const auto& [title, author, firstLine] : cases) {
        const ShowInfoFields info = fields(title, author);
        const auto bytes = encodeShowInfo(info);
        ASSERT_TRUE(bytes) << title;
        // The title is the first line, so everything before the first CR is its encoded form.
        EXPECT_EQ(bytes->substr(0, bytes->find('\r')), firstLine) << title;
        expectReadBack(*bytes, info);
    }
}

TEST(ShowInfoWriter, RefusesFieldsThatWouldBreakTheLines)
{
    // The reader ends a line at a lone CR or LF, so either inside a field would push all later
    // fields down a line. It also drops a leading byte-order mark, so such a title would not come
    // back whole.
    const struct {
        ShowInfoFields info;
        const char* problem;
    } cases[] = {
        {fields("Two\nlines"), "the title holds a line break"},
        {fields("Holiday", "Me\rYou"), "the author holds a line break"},
        {fields("caf\xe9"), "the title is not UTF-8 text"},
        {fields("\xEF\xBB\xBFHoliday"), "the title starts with a byte-order mark"},
    };
    for (const auto& [info, expected] : cases) {
        std::string problem;
        EXPECT_EQ(encodeShowInfo(info, &problem), std::nullopt) << expected;
        EXPECT_EQ(problem, expected);
    }
}

}  // namespace
}  // namespace tavorine
