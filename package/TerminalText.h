#pragma once

#include <string>
#include <string_view>

namespace tavorine {

// Text from a package (its information file, its file names) made safe to
// print on a terminal: control characters, which could set the window's
// title, clear the screen or break a line in two, are written as escapes
// ("\e", "\a", "\n", "\x7f", "\u009b"), and bytes that are not UTF-8 as
// "\xHH". Everything else, backslashes too, stays as it is.
std::string terminalText(std::string_view text);

}  // namespace tavorine
