#pragma once

#include "startup/ShowSettings.h"
#include "startup/ShowTarget.h"

namespace tavorine {

// The three things the start-up can hand over to.
class ModeLauncher {
public:
    virtual ~ModeLauncher() = default;
    // Runs the show where target says; on a real system it never returns,
    // the show ends the process itself.
    virtual void runShow(const ShowSettings& show, const ShowTarget& target) = 0;
    // Both show their window, not modal, and return.
    virtual void showOptionsDialog() = 0;
    virtual void showAboutBox() = 0;
};

}  // namespace tavorine
