#pragma once

#include <QSize>
#include <string>
#include <vector>

#include "pack/Finding.h"

namespace tavorine {

struct PackageCheckOptions {
    QSize screen;  // the screen the package is meant for
    int threads = 1;
};

// Every problem of the package in folder, the way the show and the options
// dialog would meet it: its pictures, tunes, information file, icon and the
// names of the files in it. The folder is only read.
std::vector<Finding> checkPackage(const std::string& folder, const PackageCheckOptions& options);

}  // namespace tavorine
