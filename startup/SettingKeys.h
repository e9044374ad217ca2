#pragma once

namespace tavorine::keys {

// Every setting is text. The options dialog writes all five on OK, in this
// order; show mode reads the first four.
inline constexpr const char* TVRdir = "TVRdir";      // folder holding the show packages
inline constexpr const char* SSname = "SSname";      // chosen show, also its sub-folder
inline constexpr const char* SSspeed = "SSspeed";    // the show's speed code, "2" to "5"
inline constexpr const char* TVRsound = "TVRsound";  // music switch, "0" is off
inline constexpr const char* TVRcombo = "TVRcombo";  // the show's position in the dialog's list

inline constexpr const char* kWriteOrder[] = {TVRdir, SSname, SSspeed, TVRsound, TVRcombo};

inline constexpr const char* kDefaultShowName = "test";

}  // namespace tavorine::keys
