#pragma once

#include <cstdint>
#include <string>

namespace tavorine {

// What show mode reads from the settings store and counts in the show
// folder before the show starts.
struct ShowSettings {
    std::string TVRdir;
    std::string SSname;
    std::string SSspead;        // the speed code as stored
    std::int16_t SSspeed = 10;  // the speed factor it maps to
    std::string SSsound = "1";  // "0" is music off
    std::int16_t NumPics = 0;
    std::int16_t NumSounds = 0;
};

}  // namespace tavorine
