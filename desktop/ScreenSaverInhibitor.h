#pragma once

namespace tavorine {

// One way of keeping the desktop's screen saver from starting. Each does
// nothing where its service is missing.
class ScreenSaverInhibitor {
public:
    virtual ~ScreenSaverInhibitor() = default;
    virtual void inhibit() = 0;
    virtual void release() = 0;
};

}  // namespace tavorine
