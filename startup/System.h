#pragma once

#include <string>

namespace tavorine {

// The process-wide services the start-up and the show rely on.
class System {
public:
    enum MessageStyle { Plain = 0, Critical = 16 };

    virtual ~System() = default;

    // True while another show runs. Only shows ask, and the first call takes
    // the lock that makes the next show's answer true; a lock left by a dead
    // process does not count.
    virtual bool previousInstance() = 0;

    virtual void setTitle(const std::string& title) = 0;
    virtual std::string title() const = 0;

    // Modal, one OK button, captioned with the application title; blocks
    // until the user closes it.
    virtual void messageBox(const std::string& prompt, MessageStyle style = Plain) = 0;

    // Pointer over the show window: hidden or shown.
    virtual void showPointer(bool shown) = 0;

    // Whether the system may start a screen saver of its own. Never delays
    // the session's lock or the monitor's power saving; skips silently what
    // the desktop does not offer.
    virtual void setScreenSaverActive(bool active) = 0;

    // Ends the process at once, exit status 0, no unload handler. Settings
    // written before it are on disk. Does not return on a real system.
    virtual void endProcess() = 0;
};

}  // namespace tavorine
