#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tavorine {

// Pictures and tunes are counted up to this many; entry 999 is never looked at.
inline constexpr int kMaxCount = 998;

// Consecutive entries from 1 up, at most 998: a gap ends the count. Only
// existence is probed, so a folder named like a picture counts.
std::int16_t countEntries(const std::function<std::string(int)>& pathOf);

std::int16_t countPictures(const std::string& tvrDir, const std::string& ssName);
std::int16_t countTunes(const std::string& tvrDir, const std::string& ssName);

}  // namespace tavorine
