#pragma once

#include <string>
#include <vector>

#include "pack/PackRequests.h"

namespace tavorine {

// A source that is not taken, and why.
struct SkippedSource {
    std::string path;
    std::string reason;
};

// What the sources of a package hold. Pictures are only candidates until
// they decode.
struct SourceFiles {
    std::vector<std::string> pictures;
    std::vector<std::string> tunes;
    std::vector<SkippedSource> skipped;  // could not be read
    std::vector<std::string> notes;      // left out on purpose, said once
};

// Files named are taken as they are; folders give the files in them, and
// with recursive those in folders within them too. Hidden entries in
// folders and everything under leftOut are passed over. Tunes are the
// files ending in .mid, .midi or .kar; anything else is a picture
// candidate. Both lists come in natural order of their paths, each file once.
SourceFiles collectSources(const std::vector<std::string>& sources, bool recursive, const std::string& leftOut);

// Natural order, by when the photos were taken (EXIF, else the file's
// time; natural order among equals), or shuffled.
void orderPictures(std::vector<std::string>& pictures, PictureOrder order);

// Whether path is, or lies inside, folder (both made absolute, links followed
// where they exist).
bool liesWithin(const std::string& path, const std::string& folder);

}  // namespace tavorine
