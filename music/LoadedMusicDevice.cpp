/*
 * Puts off loading the music module until a command other than "Close" needs it, then passes calls
 * on to the device the module makes. A file name set earlier is remembered and handed over at
 * loading. A failed load is remembered too, so later commands return false without another
 * attempt.
 */
#include "music/LoadedMusicDevice.h"

#include <dlfcn.h>
#include <iostream>
#include <utility>

#include "music/MusicModule.h"

namespace tavorine {

LoadedMusicDevice::LoadedMusicDevice(std::string modulePath, Report report)
    : modulePath_(std::move(modulePath)), report_(std::move(report))
{
    if (!report_)
        report_ = [](const std::string& message) { std::cerr << "tavorine: " << message << '\n'; };
}

// The module stays loaded: FluidSynth's threads may still be ending, and
// the process ends soon after anyway.
LoadedMusicDevice::~LoadedMusicDevice() = default;

int LoadedMusicDevice::mode()
{
    return device_ ? device_->mode() : kNotOpen;
}

void LoadedMusicDevice::setFileName(const std::string& path)
{
    fileName_ = path;
    if (device_)
        device_->setFileName(path);
}

bool LoadedMusicDevice::command(const std::string& name)
{
    if (!device_ && name == "Close")
        return true;
    if (!device_ && !load())
        return false;
    return device_->command(name);
}

void LoadedMusicDevice::shutdown()
{
    if (device_)
        shutdown_(device_.get());
}

bool LoadedMusicDevice::load()
{
    if (loadFailed_)
        return false;
    // Bound at once: a module missing a function fails here, not mid-show.
    void* module = ::dlopen(modulePath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    using New = decltype(&tavorine_music_device_new);
    using Shutdown = decltype(&tavorine_music_device_shutdown);
    // With no module both pointers stay null, so the one test below covers a failed dlopen as well
    // as a missing function.
    const auto create = module ? reinterpret_cast<New>(::dlsym(module, "tavorine_music_device_new")) : nullptr;
    const auto shutdown = module ? reinterpret_cast<Shutdown>(::dlsym(module, "tavorine_music_device_shutdown")) : nullptr;
    if (!create || !shutdown) {
        // Read before dlclose, which may replace or clear the pending message.
        const char* why = ::dlerror();
        report_("cannot load the music module " + modulePath_ + ": " + (why ? why : "it lacks the device"));
        if (module)
            ::dlclose(module);
        loadFailed_ = true;
        return false;
    }
    shutdown_ = shutdown;
    device_.reset(create());
    // The name may have been set while there was no device; without this the first command would
    // run without it.
    device_->setFileName(fileName_);
    return true;
}

}  // namespace tavorine
