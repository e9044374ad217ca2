#include <QCoreApplication>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "desktop/IniFile.h"

// The settings file as a user may have edited it: read, then written back
// with new values, which must read back as written.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tavorine::IniFile::read(text, "Configuration");
    const tavorine::IniFile::Values values{{"SSname", "Night, day"}, {"TVRdir", "/shows/[x]"}};
    const auto updated = tavorine::IniFile::withValues(text, "Configuration", values);
    if (updated) {
        const tavorine::IniFile::Values reread = tavorine::IniFile::read(*updated, "Configuration");
        for (const auto& [key, value] : values) {
            const auto found = reread.find(key);
            if (found == reread.end() || found->second != value)
                __builtin_trap();
        }
    }
    return 0;
}
