#pragma once

#include <string>
#include <string_view>

namespace tavorine {

// Text in the Windows Western code page, given back as UTF-8. The five bytes
// it leaves undefined become the control characters of the same number, as
// Windows itself does.
std::string decodeWindows1252(std::string_view bytes);

}  // namespace tavorine
