#pragma once

#include "stage/MusicDevice.h"

namespace tavorine {

// A device with nothing behind it: every tune opens, none plays.
class NullMusicDevice : public MusicDevice {
public:
    int mode() override { return kNotOpen; }
    void setFileName(const std::string&) override {}
    bool command(const std::string&) override { return true; }
};

}  // namespace tavorine
