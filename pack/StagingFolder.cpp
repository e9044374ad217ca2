#include "pack/StagingFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace tavorine {

namespace fs = std::filesystem;

namespace {

// A private folder beside target, named after it.
std::optional<std::string> hiddenSibling(const fs::path& target, const char* purpose, std::string* problem)
{
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + "." + purpose + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        if (problem)
            *problem = "cannot make a folder in " + target.parent_path().string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return pattern;
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void say(std::string* problem, std::string text)
{
    if (problem)
        *problem = std::move(text);
}

}  // namespace

std::optional<StagingFolder> StagingFolder::create(const std::string& target, std::string* problem)
{
    const fs::path absolute = fs::absolute(fs::path(target).lexically_normal());
    const fs::path clean = absolute.has_filename() ? absolute : absolute.parent_path();
    std::error_code error;
    fs::create_directories(clean.parent_path(), error);
    if (error) {
        say(problem, "cannot make the folder " + clean.parent_path().string() + ": " + error.message());
        return std::nullopt;
    }
    std::optional<std::string> path = hiddenSibling(clean, "making", problem);
    if (!path)
        return std::nullopt;
    // mkdtemp makes it private; the package is for everyone who may read
    // the folder it goes into.
    ::chmod(path->c_str(), 0777 & ~currentUmask());
    return StagingFolder(std::move(*path), clean.string());
}

StagingFolder::StagingFolder(StagingFolder&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_))
{
    other.path_.clear();
}

StagingFolder::~StagingFolder()
{
    if (path_.empty())
        return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

bool StagingFolder::commit(bool replace, std::string* problem)
{
    std::error_code error;
    const bool occupied = fs::exists(fs::symlink_status(target_, error));
    if (occupied && !replace) {
        say(problem, target_ + " exists already");
        return false;
    }
    std::optional<std::string> old;
    if (occupied) {
        old = hiddenSibling(target_, "replaced", problem);
        if (!old)
            return false;
        // Over the empty folder just made: a rename may replace an empty folder.
        fs::rename(target_, *old, error);
        if (error) {
            std::error_code ignored;
            fs::remove(*old, ignored);
            say(problem, "cannot move " + target_ + " aside: " + error.message());
            return false;
        }
    }
    fs::rename(path_, target_, error);
    if (error) {
        say(problem, "cannot rename " + path_ + " to " + target_ + ": " + error.message());
        if (old)
            fs::rename(*old, target_, error);
        return false;
    }
    path_.clear();
    if (old)
        fs::remove_all(*old, error);
    return true;
}

}  // namespace tavorine
