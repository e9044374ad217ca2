#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include <fluidsynth/types.h>

#include "music/SoundOutput.h"

namespace tavorine {

// Renders the sound into a WAV file as it would be heard: one period at a
// time, in real time. The file is complete once the output is deleted.
class WavFileOutput final : public SoundOutput {
public:
    static std::variant<std::unique_ptr<SoundOutput>, std::string> open(const std::string& file,
                                                                        fluid_settings_t* settings,
                                                                        LockedSynth& synth);
    ~WavFileOutput() override;

private:
    WavFileOutput(fluid_file_renderer_t* renderer, LockedSynth& synth, double periodSeconds);
    void run();

    fluid_file_renderer_t* renderer_;
    LockedSynth& synth_;
    double periodSeconds_;
    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace tavorine
