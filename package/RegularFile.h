#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tavorine {

// A file of a package or of the settings, opened for reading. Opening never
// blocks: a FIFO, a device, a folder or a link loop is refused, and only a
// regular file, as found after opening, is kept.
class RegularFile {
public:
    static std::optional<RegularFile> open(const std::string& path, std::string* problem = nullptr);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The descriptor, still owned by this object.
    int descriptor() const { return fd_; }
    // Gives the descriptor away: the caller closes it.
    int release();

    // Up to limit bytes from where the descriptor stands; nothing on a read error.
    std::optional<std::string> read(std::size_t limit);

private:
    explicit RegularFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// The first limit bytes of the regular file at path.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit, std::string* problem = nullptr);

}  // namespace tavorine
