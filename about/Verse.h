#pragma once

#include <string>

namespace tavorine {

// The About box's hidden verse: its title, shown as the message box's
// caption, and its text, lines parted by lone carriage returns.
class Verse {
public:
    static const char* title();
    static std::string text();
};

}  // namespace tavorine
