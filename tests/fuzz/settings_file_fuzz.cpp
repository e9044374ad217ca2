#include <cstddef>
#include <cstdint>
#include <string_view>

#include "desktop/IniFile.h"

// The settings file as a user may have edited it: read, then given new
// values, which must read back as written while every other key of the
// section reads as before.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tavorine::IniFile::Changes changes{
        {"SSname", "Night, day"}, {"TVRdir", "/shows/[x] ;\"q\"\\"}, {"TVRcombo", "@7"}, {"new key", " \x01" "1 "}};
    tavorine::IniFile::Values expected = tavorine::IniFile::read(text, "Configuration");
    const auto updated = tavorine::IniFile::withValues(text, "Configuration", changes);
    if (!updated)
        return 0;
    for (const auto& [key, value] : changes)
        expected[key] = value;
    if (tavorine::IniFile::read(*updated, "Configuration") != expected)
        __builtin_trap();
    return 0;
}
