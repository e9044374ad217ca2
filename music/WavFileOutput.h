#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include "music/SoundOutput.h"

namespace tavorine {

// Records the sound into a 16-bit WAV file as it would be heard: a period
// at a time, in real time. The file is complete once the output is deleted.
class WavFileOutput final : public SoundOutput {
public:
    static std::variant<std::unique_ptr<SoundOutput>, std::string> open(const std::string& file, int sampleRate,
                                                                        TuneSource& source);
    ~WavFileOutput() override;

private:
    WavFileOutput(int fd, int sampleRate, TuneSource& source);
    void run();
    void finish();

    int fd_;
    int sampleRate_;
    TuneSource& source_;
    std::uint64_t bytesWritten_ = 0;
    bool failed_ = false;
    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace tavorine
