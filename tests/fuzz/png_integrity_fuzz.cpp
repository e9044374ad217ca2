#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pack/PngIntegrity.h"

// The chunk walk over a PNG file: any bytes give a reason or none, and a
// length the file claims never makes it read or hold more than there is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::uint64_t asked = 0;
    const tavorine::ReadAt read = [&](std::uint64_t offset, std::size_t length) {
        asked += length;
        return offset >= file.size() ? std::string() : std::string(file.substr(std::size_t(offset), length));
    };
    tavorine::pngDamage(read);
    // One piece past the end at most: reading stops where the bytes do.
    if (asked > size + (1u << 20) + 16)
        __builtin_trap();
    return 0;
}
