#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "pack/PackRequests.h"

namespace tavorine {

// What a make run may use, and whom it tells.
struct MakeSurroundings {
    int threads = 1;
    // For the pictures decoded and scaled side by side; about as much as
    // vipsthumbnail takes on one photo at a time.
    std::size_t memoryBudget = 192 * 1024 * 1024;
    std::function<bool()> interrupted = [] { return false; };
    std::function<void(std::size_t done, std::size_t total)> progress = [](std::size_t, std::size_t) {};
    // A line for the author: a file left out, and why.
    std::function<void(const std::string&)> report = [](const std::string&) {};
};

struct MadePackage {
    enum class Outcome { Made, Planned, Failed, Interrupted };
    Outcome outcome = Outcome::Failed;
    std::string error;    // when failed
    std::string package;  // the package folder
    int pictures = 0;
    int tunes = 0;
    int skipped = 0;
    // For a dry run: the sources that would become pictures 1, 2, ... and
    // tunes 1, 2, ..., before any is decoded or checked.
    std::vector<std::string> pictureSources;
    std::vector<std::string> tuneSources;
};

// Makes the package <outputFolder>/<name> from the sources. It is built in
// a hidden folder beside that place and renamed into it only when whole;
// a failure or an interruption removes it, and leaves what was there before.
// A dry run only plans: it reads the sources' first bytes and headers and
// writes nothing.
MadePackage makePackage(const MakeRequest& request, const MakeSurroundings& surroundings);

}  // namespace tavorine
