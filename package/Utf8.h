#pragma once

#include <string>
#include <string_view>

namespace tavorine {

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool isValidUtf8(std::string_view bytes);

void appendUtf8(std::string& text, char32_t code);

}  // namespace tavorine
