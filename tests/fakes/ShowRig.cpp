/*
 * Builds the show under test from the rig's own fakes and supplies a small default set of settings
 * for it.
 */
#include "fakes/ShowRig.h"

namespace tavorine::fakes {

ShowSettings ShowRig::defaultSettings()
{
    ShowSettings settings;
    settings.TVRdir = "/shows";
    settings.SSname = "test";
    settings.SSspead = "1";
    settings.SSspeed = 10;
    settings.SSsound = "1";
    settings.NumPics = 3;
    settings.NumSounds = 2;
    return settings;
}

// The class declares show last, so the fakes and the unload counter exist before it receives them,
// and it is destroyed before they are.
ShowRig::ShowRig(const ShowSettings& settings)
    : show({stage, clock, random, music, system,
            [this] {
                ++unloads;
                transcript.add("unloadMainWindow");
            }},
           settings)
{
}

}  // namespace tavorine::fakes
