#pragma once

#include <QSize>
#include <string>
#include <vector>

#include "pack/Finding.h"
#include "pack/PackageLocation.h"

namespace tavorine {

// What is wrong with a package's information file and the icon it names,
// given the number of pictures the show counts. iconEntry is set to the
// entry of the package folder that holds the icon, if it has one.
std::vector<Finding> checkInfoFile(const PackageLocation& package, int pictureCount, QSize screen,
                                   std::string& iconEntry);

}  // namespace tavorine
