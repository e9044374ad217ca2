#pragma once

#include <string>

namespace tavorine {

struct PackageInfoText {
    std::string text;   // the fields and the counts, a line each, safe to print on a terminal
    std::string error;  // why the folder or its information file could not be read, if it could not
};

// What the options dialog would show of the package in folder: the ten
// lines of its information file, decoded as the dialog decodes them, and
// the pictures and tunes the show counts.
PackageInfoText describePackage(const std::string& folder);

}  // namespace tavorine
