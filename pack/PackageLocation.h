#pragma once

#include <string>

namespace tavorine {

// A package folder as the show finds it: the folder of shows and the
// show's name, which is the package folder's own name.
struct PackageLocation {
    std::string showsFolder;
    std::string name;

    std::string folder() const;
};

// From the package folder as the user named it ("shows/holiday/", ".");
// an empty name when it names no folder that could be a package ("/").
PackageLocation locatePackage(const std::string& folder);

}  // namespace tavorine
