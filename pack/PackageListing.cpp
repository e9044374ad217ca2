/*
 * Reads a package folder once and sorts each entry name into information file, picture number,
 * tune number or other. showNumber() decides what is a number, so a name such as holiday.07 ends
 * up among the others.
 */
#include "pack/PackageListing.h"

#include <filesystem>
#include <system_error>

namespace tavorine {

namespace {

// Far past the count's limit of 998; longer runs of digits are no numbers.
constexpr std::size_t kLongestNumber = 6;

void sortEntry(PackageListing& listing, const std::string& entry, const std::string& name)
{
    listing.names.insert(entry);
    const std::string_view view(entry);
    if (entry == name + ".tvr") {
        listing.infoFile = true;
        return;
    }
    if (view.starts_with(name + ".")) {
        if (const auto n = showNumber(view.substr(name.size() + 1))) {
            listing.pictures.insert(*n);
            return;
        }
    }
    // For the show holiday and the entry holiday12.mid, 13 - 7 - 4 leaves the two characters "12".
    // The length test keeps the unsigned subtraction from wrapping when the show's own name ends
    // in .mid.
    if (view.starts_with(name) && view.ends_with(".mid") && view.size() > name.size() + 4) {
        if (const auto n = showNumber(view.substr(name.size(), view.size() - name.size() - 4))) {
            listing.tunes.insert(*n);
            return;
        }
    }
    listing.others.push_back(entry);
}

}  // namespace

bool PackageListing::has(const std::string& entry) const { return names.count(entry) > 0; }

std::optional<int> showNumber(std::string_view text)
{
    // Six digits at most also keep value far inside the range of an int.
    if (text.empty() || text.size() > kLongestNumber || text.front() == '0')
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

PackageListing listPackage(const std::string& folder, const std::string& name)
{
    PackageListing listing;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        listing.problem = error.message();
        return listing;
    }
    listing.readable = true;
    for (std::filesystem::directory_iterator end; entries != end;) {
        sortEntry(listing, entries->path().filename().string(), name);
        entries.increment(error);
        if (error) {
            // Entries read before the error stay listed, but the list may not be whole.
            listing.readable = false;
            listing.problem = error.message();
            break;
        }
    }
    return listing;
}

}  // namespace tavorine
