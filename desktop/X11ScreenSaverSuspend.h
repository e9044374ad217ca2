#pragma once

#include "desktop/ScreenSaverInhibitor.h"

namespace tavorine {

// Suspends the X server's own blanking and power saving; the server lifts
// the suspension by itself should the program die.
class X11ScreenSaverSuspend : public ScreenSaverInhibitor {
public:
    void inhibit() override;
    void release() override;

private:
    void suspend(bool on);
    bool suspended_ = false;
};

}  // namespace tavorine
