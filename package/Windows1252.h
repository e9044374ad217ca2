#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorine {

// Text in the Windows Western code page, given back as UTF-8. The five bytes
// it leaves undefined become the control characters of the same number, as
// Windows itself does.
std::string decodeWindows1252(std::string_view bytes);

// The other way: UTF-8 text in the Windows Western code page, the exact
// inverse of the decoding above; nothing when a character has no place in
// the page or the text is not UTF-8.
std::optional<std::string> encodeWindows1252(std::string_view utf8);

}  // namespace tavorine
