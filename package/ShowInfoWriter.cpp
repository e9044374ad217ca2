#include "package/ShowInfoWriter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "package/Utf8.h"
#include "package/Windows1252.h"

namespace tavorine {

namespace {

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<std::string> refuse(std::string* problem, std::string text)
{
    if (problem)
        *problem = std::move(text);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> encodeShowInfo(const ShowInfoFields& fields, std::string* problem)
{
    const std::array<std::pair<const char*, const std::string*>, 8> named = {{
        {"title", &fields.title},
        {"author", &fields.author},
        {"company", &fields.company},
        {"web address", &fields.webAddress},
        {"e-mail address", &fields.email},
        {"version", &fields.version},
        {"icon", &fields.icon},
        {"speed code", &fields.speedCode},
    }};
    for (const auto& [name, text] : named) {
        if (text->find_first_of("\r\n") != std::string::npos)
            return refuse(problem, std::string("the ") + name + " holds a line break");
        if (!isValidUtf8(*text))
            return refuse(problem, std::string("the ") + name + " is not UTF-8 text");
    }
    // A reader drops a byte-order mark at the start of a UTF-8 file.
    if (fields.title.starts_with("\xEF\xBB\xBF"))
        return refuse(problem, "the title starts with a byte-order mark");

    const std::string lines[] = {
        fields.title, fields.author, fields.company, fields.webAddress, fields.email, fields.version,
        std::string(), fields.icon, fields.speedCode, std::to_string(fields.pictureCount),
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    // Readers take a file that is valid UTF-8 for UTF-8, so Windows-1252
    // bytes that happen to be valid UTF-8 would read back as other letters.
    const std::optional<std::string> western = encodeWindows1252(text);
    if (western && (isAscii(*western) || !isValidUtf8(*western)))
        return western;
    return text;
}

}  // namespace tavorine
