#pragma once

#include <optional>
#include <string>

namespace tavorine {

// A hidden folder beside a target folder, in which a package is built
// whole before it takes the target's place. Removed with all it holds
// unless it has taken that place.
class StagingFolder {
public:
    static std::optional<StagingFolder> create(const std::string& target, std::string* problem);

    StagingFolder(StagingFolder&& other) noexcept;
    StagingFolder& operator=(StagingFolder&&) = delete;
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    ~StagingFolder();

    const std::string& path() const { return path_; }

    // Renames it to the target. A folder already there is replaced only
    // when replace is true, and is then removed.
    bool commit(bool replace, std::string* problem);

private:
    StagingFolder(std::string path, std::string target) : path_(std::move(path)), target_(std::move(target)) {}

    std::string path_;
    std::string target_;
};

}  // namespace tavorine
