#include "startup/ShowSetup.h"

#include <filesystem>
#include <system_error>

#include "startup/SettingKeys.h"
#include "startup/ShowPaths.h"

namespace tavorine {

namespace {

bool exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found
        && !error;
}

}  // namespace

std::int16_t speedFactor(const std::string& speedCode)
{
    std::int16_t factor = 10;
    if (speedCode == "2")
        factor = 15;
    if (speedCode == "3")
        factor = 25;
    if (speedCode == "4")
        factor = 50;
    if (speedCode == "5")
        factor = 100;
    return factor;
}

std::int16_t countEntries(const std::function<std::string(int)>& pathOf)
{
    int n = 1;
    while (n <= kMaxCount && exists(pathOf(n)))
        ++n;
    return static_cast<std::int16_t>(n - 1);
}

ShowSettings readShowSettings(SettingsStore& store, const std::string& defaultDir)
{
    ShowSettings show;
    show.TVRdir = store.read(keys::TVRdir);
    if (show.TVRdir.empty())
        show.TVRdir = defaultDir;
    show.SSname = store.read(keys::SSname);
    if (show.SSname.empty())
        show.SSname = keys::kDefaultShowName;
    show.SSspeed = 10;
    show.SSspead = store.read(keys::SSspeed);
    show.SSsound = "1";
    if (store.read(keys::TVRsound) == "0")
        show.SSsound = "0";
    show.SSspeed = speedFactor(show.SSspead);
    show.NumPics = countEntries([&](int n) { return picturePath(show.TVRdir, show.SSname, n); });
    return show;
}

void checkNumSounds(ShowSettings& show)
{
    show.NumSounds = countEntries([&](int n) { return tunePath(show.TVRdir, show.SSname, n); });
}

}  // namespace tavorine
