#pragma once

#include <string>

namespace tavorine {

// The file name of the watcher's autostart entry, the same in the user's
// folder as in the system's, so the user's one takes the system's place.
constexpr const char* kAutostartFileName = "tavorine-idle.desktop";

// The user's autostart entry that starts the watcher at program: an
// absolute path, quoted as the desktop entry format wants.
std::string autostartEntryText(const std::string& program);

// program as one argument of a desktop entry's Exec key.
std::string quotedExecArgument(const std::string& program);

}  // namespace tavorine
