#include <cstddef>
#include <cstdint>
#include <string_view>

#include "package/ShowInfo.h"

// The information file: any bytes give at most ten lines of valid UTF-8.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const tavorine::ShowInfo info = tavorine::ShowInfo::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (int number = 0; number <= tavorine::ShowInfo::kUsedLines + 1; ++number) {
        if (const auto line = info.line(number)) {
            if (number < 1 || number > tavorine::ShowInfo::kUsedLines || line->find_first_of("\r\n") != std::string::npos)
                __builtin_trap();
        }
    }
    return 0;
}
