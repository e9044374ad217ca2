#pragma once

#include <cstdint>

#include "desktop/ScreenSaverInhibitor.h"

namespace tavorine {

// org.freedesktop.ScreenSaver Inhibit/UnInhibit on the session bus.
class DBusScreenSaverInhibit : public ScreenSaverInhibitor {
public:
    void inhibit() override;
    void release() override;

private:
    std::uint32_t cookie_ = 0;
    bool held_ = false;
};

}  // namespace tavorine
