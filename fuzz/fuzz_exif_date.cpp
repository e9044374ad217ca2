/*
 * Feeds arbitrary bytes to the date reader and traps if a date comes back that is not 19
 * characters long.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pack/ExifDate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto date = tavorine::exifDateTaken(std::string_view(reinterpret_cast<const char*>(data), size));
    if (date && date->size() != 19)
        __builtin_trap();
    return 0;
}
