#pragma once

#include <string>

namespace tavorine {

// Joined exactly as written, nothing trimmed: a folder that already ends in
// the separator gives a doubled one.
inline constexpr char kPathSeparator = '/';

std::string showFolder(const std::string& tvrDir, const std::string& ssName);
// <dir>/<name>/<name>.<n>
std::string picturePath(const std::string& tvrDir, const std::string& ssName, int number);
// <dir>/<name>/<name><n>.mid
std::string tunePath(const std::string& tvrDir, const std::string& ssName, int number);

}  // namespace tavorine
