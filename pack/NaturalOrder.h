#pragma once

#include <string_view>

namespace tavorine {

// File names as people count them: runs of digits compare by their value,
// so img2 comes before img10, and letters compare without regard to case.
// Names that differ only in case or leading zeros still get one order.
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace tavorine
