#pragma once

#include "fakes/FakeClock.h"
#include "fakes/FakeStage.h"
#include "fakes/FakeTransitionHost.h"
#include "fakes/ScriptedRandom.h"
#include "fakes/Transcript.h"

namespace tavorine::fakes {

// Everything a transition runs on, wired to one transcript.
struct TransitionRig {
    Transcript transcript;
    FakeClock clock;
    FakeStage stage{transcript, clock};
    ScriptedRandom random{transcript};
    FakeTransitionHost host{stage, random};

    // Puts the picture where a test starts from and forgets how it got there.
    void placePicture(float left, float top, float width, float height)
    {
        stage.placePicture(left, top, width, height);
        transcript.clear();
    }
};

}  // namespace tavorine::fakes
