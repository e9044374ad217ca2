#pragma once

#include <vector>

#include "fakes/Transcript.h"
#include "startup/ModeLauncher.h"

namespace tavorine::fakes {

// Records the hand-overs as "runShow" (with "in host window ID" or "on the
// root window" for a host's target), "showOptionsDialog" and "showAboutBox";
// runShow returns at once and keeps the settings and target it got.
class FakeModeLauncher : public ModeLauncher {
public:
    explicit FakeModeLauncher(Transcript& transcript);

    void runShow(const ShowSettings& show, const ShowTarget& target) override;
    void showOptionsDialog() override;
    void showAboutBox() override;

    const std::vector<ShowSettings>& shows() const { return shows_; }
    const std::vector<ShowTarget>& targets() const { return targets_; }

private:
    Transcript& transcript_;
    std::vector<ShowSettings> shows_;
    std::vector<ShowTarget> targets_;
};

}  // namespace tavorine::fakes
