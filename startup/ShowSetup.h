#pragma once

#include <cstdint>
#include <string>

#include "startup/SettingsStore.h"
#include "startup/ShowSettings.h"

namespace tavorine {

// "2" to "5" give 15, 25, 50 and 100; any other text gives 10.
std::int16_t speedFactor(const std::string& speedCode);

// Reads the settings into a fresh ShowSettings and counts the pictures.
// An empty folder setting gives defaultDir, an empty show name "test".
ShowSettings readShowSettings(SettingsStore& store, const std::string& defaultDir);

void checkNumSounds(ShowSettings& show);

}  // namespace tavorine
