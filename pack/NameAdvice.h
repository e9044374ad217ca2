#pragma once

#include <optional>
#include <string>

#include "pack/Finding.h"
#include "pack/PackageListing.h"

namespace tavorine {

// About an entry of the package folder that the show never reads: an error
// that says what to rename it to when it is plainly meant as a picture, a
// tune or the information file, else a warning.
Finding adviseOnName(const std::string& entry, const std::string& show, const PackageListing& listing);

// When the pictures are named for another show (a package folder renamed
// after it was made), the name they are named for.
std::optional<std::string> otherShowName(const PackageListing& listing);

}  // namespace tavorine
