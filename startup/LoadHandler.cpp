#include "startup/LoadHandler.h"

#include "startup/CommandLine.h"
#include "startup/ShowSetup.h"

namespace tavorine {

LoadHandler::LoadHandler(System& system, SettingsStore& settings, ModeLauncher& modes, std::string defaultShowsDir)
    : system_(system), settings_(settings), modes_(modes), defaultShowsDir_(std::move(defaultShowsDir))
{
}

void LoadHandler::load(const std::string& commandLine)
{
    const std::string mode = switchOf(commandLine);
    // Only a show refuses to start beside another show: an options dialog or
    // About box left open must never keep the screen saver away.
    if (mode == "/S" && system_.previousInstance()) {
        unload();
        return;
    }
    system_.setTitle(kApplicationTitle);
    if (mode == "/S") {
        setUpShow({});
    } else if (mode == "/?") {
        modes_.showAboutBox();
        X = kAboutOnlyMark;
    } else if (mode == "/C") {
        modes_.showOptionsDialog();
    } else if (mode == "/A") {
        system_.messageBox("No password options available at this time.");
        unload();
    } else if (mode.empty()) {
        system_.messageBox(
            "This is a screen saver program.  Start it with /s to run the show or /c to choose a show.  "
            "Use the /? parameter for file information.");
        unload();
    } else {
        unload();
    }
}

void LoadHandler::unload()
{
    system_.showPointer(true);
    system_.setScreenSaverActive(true);
    system_.endProcess();
}

void LoadHandler::loadHosted(const ShowTarget& target)
{
    system_.setTitle(kApplicationTitle);
    setUpShow(target);
}

void LoadHandler::setUpShow(const ShowTarget& target)
{
    ShowSettings show = readShowSettings(settings_, defaultShowsDir_);
    checkNumSounds(show);
    // In a host's window the host owns the screen, the pointer and the
    // screen saver's timing.
    if (!target.hosted()) {
        system_.setScreenSaverActive(false);
        system_.showPointer(false);
    }
    modes_.runShow(show, target);
}

}  // namespace tavorine
