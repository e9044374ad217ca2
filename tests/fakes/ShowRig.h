#pragma once

#include "fakes/FakeClock.h"
#include "fakes/FakeMusicDevice.h"
#include "fakes/FakeStage.h"
#include "fakes/FakeSystem.h"
#include "fakes/ScriptedRandom.h"
#include "fakes/Transcript.h"
#include "show/Show.h"
#include "startup/ShowSettings.h"

namespace tavorine::fakes {

// A show on fakes, all writing to one transcript; unloading the main window
// writes "unloadMainWindow".
class ShowRig {
public:
    // "/shows/test", three pictures, two tunes, music on, speed factor 10.
    static ShowSettings defaultSettings();

    explicit ShowRig(const ShowSettings& settings = defaultSettings());

    Transcript transcript;
    FakeClock clock;
    FakeStage stage{transcript, clock};
    ScriptedRandom random{transcript};
    FakeMusicDevice music{transcript};
    FakeSystem system{transcript};
    int unloads = 0;
    Show show;
};

}  // namespace tavorine::fakes
