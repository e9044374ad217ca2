#pragma once

#include <string>

#include "fakes/Transcript.h"
#include "show/MusicDevice.h"

namespace tavorine::fakes {

// A music device that plays nothing, with the modes of a real one: not open
// (524) until a tune opens, open (525) after that, playing (526) from "Play"
// until the test ends the tune. Every mode read and command goes to the
// transcript, as "music.mode -> 524", "music.Open" and the like.
class FakeMusicDevice : public MusicDevice {
public:
    static constexpr int kOpen = 525;

    explicit FakeMusicDevice(Transcript& transcript);

    // The next "Open" fails, and every one after it, until told otherwise.
    void setOpenFails(bool fails) { openFails_ = fails; }
    void endTune();
    // For a state the commands cannot reach, or to skip them.
    void setMode(int mode) { mode_ = mode; }

    const std::string& fileName() const { return fileName_; }
    int modeReads() const { return modeReads_; }

    int mode() override;
    void setFileName(const std::string& path) override;
    bool command(const std::string& name) override;

private:
    Transcript& transcript_;
    int mode_ = kNotOpen;
    bool openFails_ = false;
    std::string fileName_;
    int modeReads_ = 0;
};

}  // namespace tavorine::fakes
