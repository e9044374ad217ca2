#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pack/ExifDate.h"

// The EXIF date of a photo: any bytes give a date of the camera's form, or
// none.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto date = tavorine::exifDateTaken(std::string_view(reinterpret_cast<const char*>(data), size));
    if (date && (date->size() != 19 || (*date)[4] != ':' || (*date)[10] != ' '))
        __builtin_trap();
    return 0;
}
