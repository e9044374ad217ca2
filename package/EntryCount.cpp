/*
 * Counts numbered pictures or tunes by probing paths from 1 upward until one is missing.
 */
#include "package/EntryCount.h"

#include <filesystem>
#include <system_error>

#include "package/ShowPaths.h"

namespace tavorine {

namespace {

// Links are not followed, so a dangling one exists; a failed probe counts as missing.
bool exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found
        && !error;
}

}  // namespace

std::int16_t countEntries(const std::function<std::string(int)>& pathOf)
{
    int n = 1;
    // The limit is tested first, so pathOf never gets 999. A missing first entry gives 0.
    while (n <= kMaxCount && exists(pathOf(n)))
        ++n;
    return static_cast<std::int16_t>(n - 1);
}

std::int16_t countPictures(const std::string& tvrDir, const std::string& ssName)
{
    return countEntries([&](int n) { return picturePath(tvrDir, ssName, n); });
}

std::int16_t countTunes(const std::string& tvrDir, const std::string& ssName)
{
    return countEntries([&](int n) { return tunePath(tvrDir, ssName, n); });
}

}  // namespace tavorine
