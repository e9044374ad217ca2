#pragma once

#include <string>
#include <vector>

namespace tavorine {

// The arguments joined by single blanks, as the system hands a command line.
std::string commandLineText(const std::vector<std::string>& arguments);

// The switch: the first two characters of the command line, upper-cased.
std::string switchOf(const std::string& commandLine);

}  // namespace tavorine
