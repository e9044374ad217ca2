#include "music/FluidLog.h"

#include <mutex>
#include <utility>

#include <fluidsynth.h>

#include "music/SoundOutput.h"

namespace tavorine {

namespace {

std::mutex fluidLogMutex;
std::string lastFluidError;

void keepFluidError(int level, const char* message, void*)
{
    if (level > FLUID_ERR)
        return;
    std::lock_guard lock(fluidLogMutex);
    lastFluidError = message;
}

}  // namespace

void quietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, keepFluidError, nullptr);
        quietAlsa();
    });
}

std::string takeFluidError()
{
    std::lock_guard lock(fluidLogMutex);
    return std::exchange(lastFluidError, {});
}

std::string because(const std::string& reason) { return reason.empty() ? std::string() : ": " + reason; }

}  // namespace tavorine
