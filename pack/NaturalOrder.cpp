/*
 * Orders names as people number them, "img2" before "img10", by walking both at once and comparing
 * runs of digits by value and other characters without ASCII case. The first difference decides;
 * names that tie all the way are ordered by their bytes.
 */
#include "pack/NaturalOrder.h"

#include "pack/AsciiCase.h"

namespace tavorine {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view digitRun(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return text.substr(at, end - at);
}

// Compares the values of two runs of digits, however long: -1, 0 or 1.
int compareNumbers(std::string_view a, std::string_view b)
{
    // A run of zeros becomes empty, so "0" and "000" are equal in value.
    const auto significant = [](std::string_view run) {
        const std::size_t first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    const std::string_view x = significant(a);
    const std::string_view y = significant(b);
    // Without leading zeros the longer run is the larger number, so nothing is converted and
    // nothing can overflow; at equal length text order is numeric order.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    const int order = x.compare(y);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::string_view x = digitRun(a, i);
            const std::string_view y = digitRun(b, j);
            if (const int order = compareNumbers(x, y); order != 0)
                return order < 0;
            // Runs of equal value can differ in length, as "01" and "1" do, so each index moves by
            // its own run.
            i += x.size();
            j += y.size();
            continue;
        }
        if (foldedCase(a[i]) != foldedCase(b[j]))
            return static_cast<unsigned char>(foldedCase(a[i])) < static_cast<unsigned char>(foldedCase(b[j]));
        ++i;
        ++j;
    }
    // One name has run out, and it comes first: "pic" before "pic1".
    if (i < a.size() || j < b.size())
        return j < b.size();
    // Gives "a01" and "a1", or "A" and "a", a fixed order; identical names give false, as sorting
    // requires.
    return a < b;
}

}  // namespace tavorine
