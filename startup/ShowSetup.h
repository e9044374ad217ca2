#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "startup/SettingsStore.h"
#include "startup/ShowSettings.h"

namespace tavorine {

inline constexpr int kMaxCount = 998;

// "2" to "5" give 15, 25, 50 and 100; any other text gives 10.
std::int16_t speedFactor(const std::string& speedCode);

// Consecutive entries from 1 up, at most 998: a gap ends the count. Only
// existence is probed, so a folder named like a picture counts.
std::int16_t countEntries(const std::function<std::string(int)>& pathOf);

// Reads the settings into a fresh ShowSettings and counts the pictures.
// An empty folder setting gives defaultDir, an empty show name "test".
ShowSettings readShowSettings(SettingsStore& store, const std::string& defaultDir);

void checkNumSounds(ShowSettings& show);

}  // namespace tavorine
