#include "music/FluidLog.h"

#include <mutex>
#include <utility>

#include <fluidsynth.h>
#include <glib.h>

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

void dropGlibMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

void quietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, keepFluidError, nullptr);
        // FluidSynth's loader of other instrument formats complains through
        // GLib, under no domain of its own, of a SoundFont it cannot read.
        g_log_set_handler(nullptr, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING), dropGlibMessage,
                          nullptr);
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
