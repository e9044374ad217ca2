#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pictures/ExifReader.h"

// The EXIF facts of a photo (JPEG, PNG or WebP): any bytes give a date of
// the camera's form and an orientation from 1 to 8, or none.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const tavorine::ReadAt read = [file](std::uint64_t offset, std::size_t length) {
        return offset >= file.size() ? std::string() : std::string(file.substr(std::size_t(offset), length));
    };
    const tavorine::ExifFacts facts = tavorine::readExifFacts(tavorine::findExifBlock(read));
    const auto& date = facts.dateTaken;
    if (date && (date->size() != 19 || (*date)[4] != ':' || (*date)[10] != ' '))
        __builtin_trap();
    if (facts.orientation && (*facts.orientation < 1 || *facts.orientation > 8))
        __builtin_trap();
    return 0;
}
