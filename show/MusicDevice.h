#pragma once

#include <string>

namespace tavorine {

// The invisible music device: plays one MIDI tune at a time in the
// background. The show polls its mode; it never waits for it.
class MusicDevice {
public:
    static constexpr int kNotOpen = 524;
    static constexpr int kPlaying = 526;

    virtual ~MusicDevice() = default;

    // kNotOpen, kPlaying, or any other value for open and not playing.
    virtual int mode() = 0;
    virtual void setFileName(const std::string& path) = 0;
    // "Close", "Open" or "Play". Returns false when the device reports
    // failure ("Open" of a tune it cannot play). "Play" returns at once.
    virtual bool command(const std::string& name) = 0;
};

}  // namespace tavorine
