#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavorine {

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool isValidUtf8(std::string_view bytes);

void appendUtf8(std::string& text, char32_t code);

// The length of the well-formed sequence that starts at text[at] (1 to 4),
// 0 when none does.
std::size_t utf8SequenceLength(std::string_view text, std::size_t at);

// The characters of well-formed UTF-8; nothing for anything else.
std::optional<std::u32string> codePointsOfUtf8(std::string_view bytes);

}  // namespace tavorine
