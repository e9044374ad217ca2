#pragma once

#include <string>

namespace tavorine {

// What --help prints: the switches and the host arguments.
std::string usageText();

// What --version prints: "tavorine 1.0".
std::string versionText();

}  // namespace tavorine
