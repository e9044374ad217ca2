#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "idle/core/BlankTimers.h"
#include "idle/core/Duration.h"

// What tavorine-idle reads from files and programs it does not control: the
// idle time as a user writes it, Plasma's configuration files and what
// gsettings prints. Whatever they hold, a time is within its bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace std::chrono_literals;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto duration = tavorine::parseDuration(text); duration && (*duration < 1s || *duration > 24h))
        __builtin_trap();
    tavorine::describeDuration(std::chrono::milliseconds(size * 997));
    for (const auto& timer : tavorine::plasmaBlankTimers(text, text)) {
        if (timer.after <= 0s)
            __builtin_trap();
    }
    if (const auto timer = tavorine::gsettingsBlankTimer(text, "a desktop", 1min); timer && timer.value().after <= 0s)
        __builtin_trap();
    tavorine::kdeConfigValue(text, "AC][DPMSControl", "idleTime");
    return 0;
}
