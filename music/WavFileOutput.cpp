#include "music/WavFileOutput.h"

#include <chrono>

#include <fluidsynth.h>

#include "music/FluidLog.h"
#include "music/LockedSynth.h"

namespace tavorine {

std::variant<std::unique_ptr<SoundOutput>, std::string> WavFileOutput::open(const std::string& file,
                                                                            fluid_settings_t* settings,
                                                                            LockedSynth& synth)
{
    fluid_settings_setstr(settings, "audio.file.name", file.c_str());
    fluid_settings_setstr(settings, "audio.file.type", "wav");
    takeFluidError();
    fluid_file_renderer_t* renderer = new_fluid_file_renderer(synth.get());
    if (!renderer)
        return "cannot render to " + file + because(takeFluidError());
    double rate = 44100;
    int period = 1024;
    fluid_settings_getnum(settings, "synth.sample-rate", &rate);
    fluid_settings_getint(settings, "audio.period-size", &period);
    return std::unique_ptr<SoundOutput>(new WavFileOutput(renderer, synth, period / rate));
}

WavFileOutput::WavFileOutput(fluid_file_renderer_t* renderer, LockedSynth& synth, double periodSeconds)
    : renderer_(renderer), synth_(synth), periodSeconds_(periodSeconds), thread_([this] { run(); })
{
}

WavFileOutput::~WavFileOutput()
{
    {
        const std::lock_guard guard(stopMutex_);
        stop_ = true;
    }
    stopped_.notify_one();
    thread_.join();
    delete_fluid_file_renderer(renderer_);
}

void WavFileOutput::run()
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(periodSeconds_));
    auto next = Clock::now();
    std::unique_lock stopLock(stopMutex_);
    while (!stop_) {
        stopLock.unlock();
        {
            const auto synthLock = synth_.lock();
            fluid_file_renderer_process_block(renderer_);
        }
        next += period;
        stopLock.lock();
        stopped_.wait_until(stopLock, next, [this] { return stop_; });
    }
}

}  // namespace tavorine
