#pragma once

#include <string>
#include <string_view>

namespace tavorine {

// Case folding of the ASCII letters only: file names are bytes, and their
// other letters are left as they are.
char foldedCase(char c);
std::string lowercase(std::string_view text);

}  // namespace tavorine
