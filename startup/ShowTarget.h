#pragma once

#include <cstdint>

namespace tavorine {

// Where a show draws. A screen-saver host (XScreenSaver, MATE's screen saver,
// a settings dialog's preview) makes the window itself and owns the input and
// the screen; the show only draws into it.
struct ShowTarget {
    enum class Kind {
        OwnWindows,  // the show's own full-screen windows, as /s
        HostWindow,  // the window windowId, made by a host
        RootWindow,  // the X screen's root window
    };

    Kind kind = Kind::OwnWindows;
    std::uint32_t windowId = 0;  // HostWindow only

    bool hosted() const { return kind != Kind::OwnWindows; }
    friend bool operator==(const ShowTarget&, const ShowTarget&) = default;
};

}  // namespace tavorine
