#pragma once

#include <vector>

#include "fakes/Transcript.h"
#include "startup/ModeLauncher.h"

namespace tavorine::fakes {

// Records the hand-overs as "runShow", "showOptionsDialog" and
// "showAboutBox"; runShow returns at once and keeps the settings it got.
class FakeModeLauncher : public ModeLauncher {
public:
    explicit FakeModeLauncher(Transcript& transcript);

    void runShow(const ShowSettings& show) override;
    void showOptionsDialog() override;
    void showAboutBox() override;

    const std::vector<ShowSettings>& shows() const { return shows_; }

private:
    Transcript& transcript_;
    std::vector<ShowSettings> shows_;
};

}  // namespace tavorine::fakes
