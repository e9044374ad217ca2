/*
 * Judges a file name the show does not read by comparing it with the names it does read: show.N
 * for pictures, showN.mid for tunes and show.tvr for the information file. adviseOnName first puts
 * the show's name in its right spelling, lets renameFor judge the rest, and then words the
 * finding. otherShowName is separate: it looks for a different show name shared by the unread
 * entries.
 */
#include "pack/NameAdvice.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "pack/AsciiCase.h"

namespace tavorine {

namespace {

// Digits, leading zeros allowed, as people number files.
std::optional<int> anyNumber(std::string_view text)
{
    const std::size_t first = text.find_first_not_of('0');
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Zeros are stripped before showNumber sees the text, so "007" is read as "7"; a run of zeros
    // alone is 0.
    return first == std::string_view::npos ? 0 : showNumber(text.substr(first));
}

bool isTuneSuffix(std::string_view suffix)
{
    const std::string folded = lowercase(suffix);
    return folded == "mid" || folded == "midi" || folded == "kar";
}

// An empty to means that the file is plainly misnumbered but no name can be offered for it.
struct Rename {
    std::string to;
    std::string why;
};

// entry with the show's name at its start, spelled right.
std::optional<Rename> renameFor(std::string_view entry, const std::string& show)
{
    // For show "Trip" and entry "Trip.007.jpg", rest is ".007.jpg", afterDot "007.jpg", dot 3 and
    // number 7, and the advice is "Trip.7".
    const std::string_view rest = entry.substr(show.size());
    if (rest.starts_with(".")) {
        const std::string_view afterDot = rest.substr(1);
        const std::size_t dot = afterDot.find('.');
        const std::optional<int> number = anyNumber(afterDot.substr(0, dot));
        // An empty optional does not equal 0, so text that is no number passes on to the tests
        // below.
        if (number == 0)
            return Rename{"", "pictures are numbered from 1"};
        if (number && afterDot == std::to_string(*number))
            return std::nullopt;  // a picture's name already
        if (number && dot == std::string_view::npos)
            return Rename{show + "." + std::to_string(*number), "picture numbers have no leading zeros"};
        // Tested before the general case below, which would take "Trip.3.mid" for a picture; it
        // becomes "Trip3.mid".
        if (number && isTuneSuffix(afterDot.substr(dot + 1)))
            return Rename{show + std::to_string(*number) + ".mid", "tunes are named " + show + "1.mid, " + show + "2.mid, ..."};
        if (number)
            return Rename{show + "." + std::to_string(*number), "pictures are named " + show + ".1, " + show + ".2, ... with no suffix"};
        if (lowercase(afterDot) == "tvr")
            return Rename{show + ".tvr", "the information file is " + show + ".tvr"};
        return std::nullopt;
    }
    // No dot after the show's name, so only a tune can be meant: "Trip03.midi" has number 3 and
    // becomes "Trip3.mid".
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || !isTuneSuffix(rest.substr(dot + 1)))
        return std::nullopt;
    const std::optional<int> number = anyNumber(rest.substr(0, dot));
    if (number == 0)
        return Rename{"", "tunes are numbered from 1"};
    if (number && rest == std::to_string(*number) + ".mid")
        return std::nullopt;  // a tune's name already
    if (number)
        return Rename{show + std::to_string(*number) + ".mid", "tunes are named " + show + "1.mid, " + show + "2.mid, ..."};
    return std::nullopt;
}

Finding named(Finding::Severity severity, const char* kind, const std::string& entry, std::string message)
{
    return {severity, kind, entry, std::move(message)};
}

}  // namespace

std::optional<std::string> otherShowName(const PackageListing& listing)
{
    std::map<std::string, int> pictures;
    for (const std::string& entry : listing.others) {
        const std::size_t dot = entry.rfind('.');
        // The last dot divides the name, so "a.b.12" counts for "a.b". With dot > 0, ".5" does not
        // count for an empty name.
        if (dot != std::string::npos && dot > 0 && showNumber(std::string_view(entry).substr(dot + 1)))
            ++pictures[entry.substr(0, dot)];
    }
    // On a tie the name that sorts first wins, as max_element keeps the first maximum and the map
    // is in order.
    const auto most = std::max_element(pictures.begin(), pictures.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == pictures.end() ? std::nullopt : std::optional(most->first);
}

Finding adviseOnName(const std::string& entry, const std::string& show, const PackageListing& listing)
{
    const bool spelledRight = entry.starts_with(show);
    const bool otherCase = !spelledRight && entry.size() >= show.size() && lowercase(entry.substr(0, show.size())) == lowercase(show);
    std::optional<Rename> rename;
    if (spelledRight || otherCase) {
        const std::string respelled = show + entry.substr(show.size());
        // Judged as if the case were right, so that a wrong case and a wrong number are reported
        // together: "trip.007" leads straight to "Trip.7".
        rename = renameFor(respelled, show);
        // Nothing but the case is wrong, as in "trip.7" for show "Trip".
        if (!rename && otherCase && respelled != entry)
            rename = Rename{respelled, "names are case-sensitive"};
        else if (rename && otherCase)
            rename->why = "names are case-sensitive, and " + rename->why;
    }
    // Catches an information file named for another show, such as "Other.TVR". A bare ".tvr" is
    // too short to count.
    if (!rename && entry.size() > 4 && lowercase(std::string_view(entry).substr(entry.size() - 4)) == ".tvr")
        rename = Rename{show + ".tvr", "the information file is " + show + ".tvr"};

    if (!rename)
        return named(Finding::Severity::Warning, "not-read", entry, "the show never reads this file");
    std::string message = "the show never reads this file: " + rename->why;
    if (rename->to.empty())
        message += "; renumber it";
    else if (listing.has(rename->to))
        message += "; " + rename->to + " is there already";
    else
        message += "; rename it " + rename->to;
    return named(Finding::Severity::Error, "misnamed", entry, message);
}

}  // namespace tavorine
