/*
 * Builds the show's settings from stored text, filling in defaults, and adds the picture and tune
 * counts. readShowSettings makes the struct; checkNumSounds completes it afterwards, since it
 * needs the folder and name.
 */
#include "startup/ShowSetup.h"

#include "package/EntryCount.h"
#include "startup/SettingKeys.h"

namespace tavorine {

std::int16_t speedFactor(const std::string& speedCode)
{
    std::int16_t factor = 10;
    if (speedCode == "2")
        factor = 15;
    if (speedCode == "3")
        factor = 25;
    if (speedCode == "4")
        factor = 50;
    if (speedCode == "5")
        factor = 100;
    return factor;
}

ShowSettings readShowSettings(SettingsStore& store, const std::string& defaultDir)
{
    ShowSettings show;
    show.TVRdir = store.read(keys::TVRdir);
    if (show.TVRdir.empty())
        show.TVRdir = defaultDir;
    show.SSname = store.read(keys::SSname);
    if (show.SSname.empty())
        show.SSname = keys::kDefaultShowName;
    show.SSspeed = 10;
    show.SSspead = store.read(keys::SSspeed);
    show.SSsound = "1";
    // Only the exact text "0" turns music off; a missing key reads as empty and leaves it on.
    if (store.read(keys::TVRsound) == "0")
        show.SSsound = "0";
    show.SSspeed = speedFactor(show.SSspead);
    // Counted after both defaults are filled in, so the count belongs to the folder and show
    // really used.
    show.NumPics = countPictures(show.TVRdir, show.SSname);
    return show;
}

void checkNumSounds(ShowSettings& show)
{
    show.NumSounds = countTunes(show.TVRdir, show.SSname);
}

}  // namespace tavorine
