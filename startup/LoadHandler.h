#pragma once

#include <optional>
#include <string>

#include "startup/ModeLauncher.h"
#include "startup/SettingsStore.h"
#include "startup/ShowTarget.h"
#include "startup/System.h"

namespace tavorine {

inline constexpr const char* kApplicationTitle = "Tavorine";
inline constexpr double kAboutOnlyMark = 666;

// The main window's start-up and shut-down: dispatches on the command-line
// switch and ends the process on every unload.
class LoadHandler {
public:
    LoadHandler(System& system, SettingsStore& settings, ModeLauncher& modes, std::string defaultShowsDir);

    // Runs once, with the whole command line as one text.
    void load(const std::string& commandLine);

    // Runs once in place of load when a screen-saver host gave a window: a
    // show there, with no instance test, pointer or screen-saver change.
    void loadHosted(const ShowTarget& target);

    // Shows the pointer, lets the system's screen saver start again and ends
    // the process, whatever caused the unload.
    void unload();

    // The main window's X: 666 marks About-only mode; unset otherwise until
    // a show sets its slide step.
    std::optional<double> X;

private:
    void setUpShow(const ShowTarget& target);

    System& system_;
    SettingsStore& settings_;
    ModeLauncher& modes_;
    std::string defaultShowsDir_;
};

}  // namespace tavorine
