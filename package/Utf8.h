#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorine {

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool isValidUtf8(std::string_view bytes);

void appendUtf8(std::string& text, char32_t code);

// The characters of well-formed UTF-8; nothing for anything else.
std::optional<std::u32string> codePointsOfUtf8(std::string_view bytes);

}  // namespace tavorine
