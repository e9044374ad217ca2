#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavorine {

// The entries of a package folder, sorted by what the show makes of their names.
struct PackageListing {
    bool readable = false;
    std::string problem;          // why the folder cannot be listed
    std::set<int> pictures;       // n of every <name>.<n>
    std::set<int> tunes;          // n of every <name><n>.mid
    bool infoFile = false;        // <name>.tvr is there
    std::vector<std::string> others;  // the names of all other entries
    std::set<std::string> names;  // every entry

    bool has(const std::string& entry) const;
};

PackageListing listPackage(const std::string& folder, const std::string& name);

// A number as the show writes it into a name: decimal, from 1, without
// leading zeros.
std::optional<int> showNumber(std::string_view text);

}  // namespace tavorine
