#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "startup/ShowTarget.h"

namespace tavorine {

// What one start of the program is asked to do, decided from its arguments
// and environment before any window system is touched.
struct Invocation {
    enum class Kind {
        Switch,   // the screen-saver switches: commandLine goes to the load handler
        Help,     // --help: usage on standard output
        Version,  // --version
        Hosted,   // a show in a host's window: target
        Refused,  // unusable host arguments: problem says why
    };

    Kind kind = Kind::Switch;
    std::string commandLine;
    ShowTarget target;
    std::string problem;
};

// arguments are argv without the program name; hostWindow is the value of
// XSCREENSAVER_WINDOW, if set. --help and --version count anywhere. A host
// names its window with -window-id ID or --window-id ID (decimal or 0x hex),
// or asks for -root / --root, which is the window in XSCREENSAVER_WINDOW where
// a host set one and else the root window. XSCREENSAVER_WINDOW alone also
// puts a bare start and /s into that window; the other switches keep their
// meaning.
Invocation parseInvocation(const std::vector<std::string>& arguments, const std::optional<std::string>& hostWindow);

// An X window number: decimal or 0x hex, 1 to 0xFFFFFFFF.
std::optional<std::uint32_t> parseWindowId(const std::string& text);

}  // namespace tavorine
