#pragma once

#include <vector>

#include "idle/core/BlankTimers.h"

namespace tavorine {

// The desktop's own blank and lock timers where its settings are readable:
// GNOME's, Cinnamon's and MATE's idle delay through gsettings, Plasma's
// screen locker and screen power saving from its configuration files.
// xServerTimeout is the X server's own screen saver timeout, or -1 when the
// watcher is not on X11.
std::vector<BlankTimer> desktopBlankTimers(int xServerTimeout);

}  // namespace tavorine
