#pragma once

#include <string>

namespace tavorine {

// Something that keeps the show from starting: an inhibitor that a film,
// a call or a presentation took, or the desktop's own screen saver or lock
// being on (a show would then play, unseen and heard, behind it).
class Hindrance {
public:
    enum class Kind { Inhibitor, DesktopScreenSaver };

    virtual ~Hindrance() = default;
    virtual Kind kind() const = 0;
    virtual bool active() const = 0;
    // Who holds it, for --verbose: "org.freedesktop.ScreenSaver: firefox (video-playing)".
    virtual std::string describe() const = 0;
};

}  // namespace tavorine
