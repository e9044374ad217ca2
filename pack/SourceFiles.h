#pragma once

#include <map>
#include <string>
#include <vector>

#include "pack/PackRequests.h"

namespace tavorine {

// A source that is not taken, and why.
struct SkippedSource {
    std::string path;
    std::string reason;
};

// A source that is a picture, or is meant as one.
struct PictureSource {
    std::string path;
    std::string format;  // as its first bytes show; empty when only its suffix says picture
};

// What the sources of a package hold. Pictures are only candidates until
// they decode.
struct SourceFiles {
    std::vector<PictureSource> pictures;
    std::vector<std::string> tunes;
    std::vector<SkippedSource> skipped;  // could not be read
    std::vector<std::string> notes;      // left out on purpose, said once
    // Files in the folders named that are neither pictures nor tunes
    // (sidecars, videos, text), by suffix ("" for none), lowercased.
    std::map<std::string, int> others;
};

// Files named are taken as they are; folders give the files in them, and
// with recursive those in folders within them too. Hidden entries in
// folders and everything under leftOut are passed over. What each file is
// comes from its first bytes, else from its suffix (SourceKind). Both
// lists come in natural order of their paths, each file once.
SourceFiles collectSources(const std::vector<std::string>& sources, bool recursive, const std::string& leftOut);

// Natural order, by when the photos were taken (EXIF, else the file's
// time; natural order among equals), or shuffled.
void orderPictures(std::vector<PictureSource>& pictures, PictureOrder order);

// "left out 600 files that are not pictures: 600 .xmp"; empty when none was.
std::string leftOutSummary(const std::map<std::string, int>& others);

// Whether path is, or lies inside, folder (both made absolute, links followed
// where they exist).
bool liesWithin(const std::string& path, const std::string& folder);

}  // namespace tavorine
