#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "show/Clock.h"
#include "show/MusicDevice.h"
#include "show/RandomSource.h"
#include "show/Stage.h"
#include "show/TransitionHost.h"
#include "startup/ShowSettings.h"
#include "startup/System.h"

namespace tavorine {

// The running show: the endless picture cycle, its pacing wait, the
// transition picker and the stop detection.
class Show : public StageEvents, public TransitionHost {
public:
    struct Services {
        Stage& stage;
        Clock& clock;
        RandomSource& random;
        MusicDevice& music;
        System& system;
        // Unloads the main window, which ends the process.
        std::function<void()> unloadMainWindow;
    };

    Show(Services services, const ShowSettings& settings);

    // Shows the main window and runs picture cycles until a stop is
    // requested, then unloads the main window. On a real stage that ends the
    // process, so it returns only to tests.
    void ss();

    // Draws one of the six transitions, two of them slides, and runs it.
    void PickEffect();

    // The pacing wait: runs the event pump at least once and returns once
    // the clock sum has moved by (10 * howlong) / SSspeed, or on a stop.
    // Passes that cannot end it are waits, which rest until the clock's
    // next tick or the next window event.
    void sleep(std::int16_t howlong);

    // 1 to 6; rows 1 and 2 both slide.
    static int effectNumber(double r);

    bool QuitIt() const { return QuitIt_ != 0; }

    // StageEvents, and stopRequested() of both
    void mouseMoved(float x, float y) override;
    void pictureClicked() override;

    // TransitionHost
    Element& picture() override { return stage_.picture(); }
    Element& mask() override { return stage_.mask(); }
    double screenWidth() override { return stage_.screenWidth(); }
    double screenHeight() override { return stage_.screenHeight(); }
    double slideStep() override { return X_; }
    bool stopRequested() override { return QuitIt(); }
    RandomSource& random() override { return random_; }
    void step() override { sleep(1); }

private:
    void cycle();
    void startMusic();
    int clockSum();

    Stage& stage_;
    Clock& clock_;
    RandomSource& random_;
    MusicDevice& music_;
    System& system_;
    std::function<void()> unloadMainWindow_;
    ShowSettings settings_;

    double X_ = 0;
    std::int16_t QuitIt_ = 0;  // 0 or -1, never set back
    float MouseXY_[2] = {0, 0};
};

}  // namespace tavorine
