/*
 * Turns the bytes of a show's information file into numbered lines of UTF-8. read() fetches at
 * most kReadLimit bytes and hands them to parse(), which cuts out the first kUsedLines lines,
 * picks one encoding for them and keeps the decoded text for line() to look up. The cut lines are
 * only views into the caller's bytes, so decoding copies them into strings before those bytes go
 * away.
 */
#include "package/ShowInfo.h"

#include "package/RegularFile.h"
#include "package/ShowPaths.h"
#include "package/Utf8.h"
#include "package/Windows1252.h"

namespace tavorine {

namespace {

std::vector<std::string_view> firstLines(std::string_view bytes, std::size_t count)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < bytes.size() && lines.size() < count) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.push_back(bytes.substr(start, end - start));
        // CR LF counts as one ending: "a\r\nb" gives "a" and "b" with no empty line between them.
        // An ending at the very end of the bytes adds no empty line either.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// One decision for the whole text, so that the lines of a file never mix
// two encodings.
std::vector<std::string> decode(const std::vector<std::string_view>& lines)
{
    // Only the lines handed in are judged, so stray bytes after the last used line do not change
    // the encoding.
    bool utf8 = true;
    for (const std::string_view line : lines)
        utf8 = utf8 && isValidUtf8(line);
    std::vector<std::string> decoded;
    for (const std::string_view line : lines)
        decoded.push_back(utf8 ? std::string(line) : decodeWindows1252(line));
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first line's text.
    if (utf8 && !decoded.empty() && decoded.front().starts_with(kByteOrderMark))
        decoded.front().erase(0, kByteOrderMark.size());
    return decoded;
}

}  // namespace

std::string ShowInfo::pathFor(const std::string& folder, const std::string& show)
{
    return showFolder(folder, show) + kPathSeparator + show + ".tvr";
}

std::optional<ShowInfo> ShowInfo::read(const std::string& path)
{
    const std::optional<std::string> bytes = readRegularFile(path, kReadLimit);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

ShowInfo ShowInfo::parse(std::string_view bytes)
{
    ShowInfo info;
    info.lines_ = decode(firstLines(bytes, kUsedLines));
    return info;
}

std::optional<std::string> ShowInfo::line(int number) const
{
    // Zero and negative numbers are turned away before the subtraction below, which would wrap
    // around for zero.
    if (number < 1 || static_cast<std::size_t>(number) > lines_.size())
        return std::nullopt;
    return lines_[static_cast<std::size_t>(number) - 1];
}

}  // namespace tavorine
