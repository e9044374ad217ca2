/*
 * Models the device as one mode that command() moves between not open, open and playing, while
 * endTune() and setMode() let a test change it from outside; setting a file name leaves the mode
 * alone.
 */
#include "fakes/FakeMusicDevice.h"

namespace tavorine::fakes {

FakeMusicDevice::FakeMusicDevice(Transcript& transcript) : transcript_(transcript)
{
}

void FakeMusicDevice::endTune()
{
    if (mode_ == kPlaying)
        mode_ = kOpen;
}

int FakeMusicDevice::mode()
{
    ++modeReads_;
    transcript_.add("music.mode -> " + std::to_string(mode_));
    return mode_;
}

void FakeMusicDevice::setFileName(const std::string& path)
{
    fileName_ = path;
    transcript_.add("music.FileName = " + path);
}

bool FakeMusicDevice::command(const std::string& name)
{
    bool done = true;
    if (name == "Close") {
        mode_ = kNotOpen;
    } else if (name == "Open") {
        // A failed "Open" leaves the device not open, even if it was open or playing before.
        done = !openFails_;
        mode_ = done ? kOpen : kNotOpen;
    } else if (name == "Play") {
        // Needs only an open device, so after endTune() the tune can play again without another
        // "Open".
        done = mode_ != kNotOpen;
        if (done)
            mode_ = kPlaying;
    } else {
        done = false;
    }
    transcript_.add("music." + name + (done ? "" : " failed"));
    return done;
}

}  // namespace tavorine::fakes
