#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavorine::fakes {

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path() const { return path_.string(); }
    // The path of an entry in the folder, which need not exist.
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }
    // Both take a path relative to the folder and make the folders above it.
    std::string addFile(const std::string& relative) const;
    std::string addFolder(const std::string& relative) const;
    std::string write(const std::string& relative, const std::vector<unsigned char>& bytes) const;
    std::string writeText(const std::string& relative, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace tavorine::fakes
