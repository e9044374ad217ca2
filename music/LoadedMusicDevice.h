#pragma once

#include <functional>
#include <memory>
#include <string>

#include "show/MusicDevice.h"

namespace tavorine {

// The music device of the module at `modulePath`, loaded at the first
// "Open". Until then the device is not open, and "Close" has nothing to do.
// A module that cannot be loaded fails every "Open", and says why once.
class LoadedMusicDevice final : public MusicDevice {
public:
    using Report = std::function<void(const std::string& message)>;

    // Failures go to `report`; to standard error unless given.
    explicit LoadedMusicDevice(std::string modulePath, Report report = {});
    ~LoadedMusicDevice() override;

    LoadedMusicDevice(const LoadedMusicDevice&) = delete;
    LoadedMusicDevice& operator=(const LoadedMusicDevice&) = delete;

    int mode() override;
    void setFileName(const std::string& path) override;
    bool command(const std::string& name) override;

    // Stops the sound and the module's threads; for the exit path.
    void shutdown();

private:
    bool load();

    std::string modulePath_;
    Report report_;
    std::string fileName_;
    bool loadFailed_ = false;
    void (*shutdown_)(MusicDevice*) = nullptr;
    std::unique_ptr<MusicDevice> device_;
};

}  // namespace tavorine
