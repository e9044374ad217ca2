#pragma once

#include "fakes/FakeStage.h"
#include "show/RandomSource.h"
#include "show/TransitionHost.h"

namespace tavorine::fakes {

// Runs a transition on a fake stage without a show around it: one step is one
// pass of the stage's pump, the slide step and the stop flag are the test's.
class FakeTransitionHost : public TransitionHost {
public:
    FakeTransitionHost(FakeStage& stage, RandomSource& random);

    void setSlideStep(double step) { slideStep_ = step; }
    void requestStop() { stopRequested_ = true; }
    int steps() const { return steps_; }

    Element& picture() override { return stage_.picture(); }
    Element& mask() override { return stage_.mask(); }
    double screenWidth() override { return stage_.screenWidth(); }
    double screenHeight() override { return stage_.screenHeight(); }
    double slideStep() override { return slideStep_; }
    bool stopRequested() override { return stopRequested_; }
    RandomSource& random() override { return random_; }
    void step() override;

private:
    FakeStage& stage_;
    RandomSource& random_;
    double slideStep_ = 10;
    bool stopRequested_ = false;
    int steps_ = 0;
};

}  // namespace tavorine::fakes
