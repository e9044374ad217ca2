/*
 * Folds byte by byte without consulting the locale, so bytes of UTF-8 sequences pass through
 * unchanged.
 */
#include "pack/AsciiCase.h"

namespace tavorine {

char foldedCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowercase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = foldedCase(c);
    return folded;
}

}  // namespace tavorine
