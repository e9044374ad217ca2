#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavorine {

// A hidden folder beside a target folder, in which a package is built
// whole before it takes the target's place. Removed with all it holds
// unless it has taken that place. Its maker holds a lock on it while it
// lives, so that a folder left by a maker that was killed can be told
// from one still in use.
class StagingFolder {
public:
    static std::optional<StagingFolder> create(const std::string& target, std::string* problem);

    StagingFolder(StagingFolder&& other) noexcept;
    StagingFolder& operator=(StagingFolder&&) = delete;
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    ~StagingFolder();

    const std::string& path() const { return path_; }
    const std::string& target() const { return target_; }

    // Renames it to the target. A folder already there is replaced only
    // when replace is true, and is then removed.
    bool commit(bool replace, std::string* problem);

private:
    StagingFolder(std::string path, std::string target, int lock)
        : path_(std::move(path)), target_(std::move(target)), lock_(lock)
    {
    }

    std::string path_;
    std::string target_;
    int lock_ = -1;
};

// What makes of target killed before they ended left beside it: their
// staging folders, which are removed, and a package they had moved aside
// to replace it, which is put back when nothing took its place and removed
// when something did. Folders whose maker still runs are left alone, and
// so is anything holding files no make writes. A line for each, for the user.
std::vector<std::string> cleanUpLeftovers(const std::string& target);

}  // namespace tavorine
