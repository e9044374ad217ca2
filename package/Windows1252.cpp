/*
 * Converts between Windows-1252 and UTF-8 by way of code points. Outside 0x80 to 0x9F a byte and
 * its code point share one number; inside that range kHighControls gives the code point, by index
 * when decoding and by search when encoding. No value stands in the table twice, so the search
 * finds the one byte that decodes to it.
 */
#include "package/Windows1252.h"

#include <algorithm>
#include <iterator>

#include "package/Utf8.h"

namespace tavorine {

namespace {

// 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::string decodeWindows1252(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        appendUtf8(text, code >= 0x80 && code <= 0x9F ? kHighControls[code - 0x80] : char32_t(code));
    }
    return text;
}

std::optional<std::string> encodeWindows1252(std::string_view utf8)
{
    const std::optional<std::u32string> codes = codePointsOfUtf8(utf8);
    if (!codes)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(codes->size());
    for (const char32_t code : *codes) {
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            bytes += static_cast<char>(code);
            continue;
        }
        // Code points 0x80 to 0x9F are looked up too: U+0081 is in the table and becomes 0x81,
        // while U+0080 is not and fails the whole text.
        const auto* const end = std::end(kHighControls);
        const auto* const found = std::find(std::begin(kHighControls), end, code);
        if (found == end)
            return std::nullopt;
        // The position gives the byte: 0x2019 is at index 18, so it becomes 0x92.
        bytes += static_cast<char>(0x80 + (found - std::begin(kHighControls)));
    }
    return bytes;
}

}  // namespace tavorine
