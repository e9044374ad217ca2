/*
 * Opens a path, checks the kind of file on the descriptor rather than on the path, and reads a
 * bounded number of bytes from it. A descriptor has one owner at a time: moving from an object or
 * releasing it leaves -1 behind, and the destructor closes what is still held. Failures come back
 * as an empty optional, with the reason put in the caller's string if one was given.
 */
#include "package/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

#ifdef _WIN32
#include <io.h>
#define TAVORINE_OPEN_FLAGS (_O_RDONLY | _O_BINARY)
#else
#include <unistd.h>
// O_NONBLOCK keeps a FIFO without a writer from holding open() up.
#define TAVORINE_OPEN_FLAGS (O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
#endif

namespace tavorine {

namespace {

void say(std::string* problem, std::string text)
{
    if (problem)
        *problem = std::move(text);
}

}  // namespace

std::optional<RegularFile> RegularFile::open(const std::string& path, std::string* problem)
{
    const int fd = ::open(path.c_str(), TAVORINE_OPEN_FLAGS);
    if (fd < 0) {
        say(problem, std::strerror(errno));
        return std::nullopt;
    }
    // From here on the object owns the descriptor, so the early returns below close it.
    RegularFile file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        say(problem, std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        say(problem, S_ISDIR(status.st_mode) ? "is a folder, not a file" : "is not a regular file");
        return std::nullopt;
    }
#ifndef _WIN32
    // Reads of a regular file do not block anyway; the flag is dropped so
    // that readers which check for it see a plain descriptor.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
#endif
    // The return moves the descriptor into the optional and leaves -1 in file, whose destructor
    // then closes nothing.
    return file;
}

RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    // Moving an object onto itself would otherwise close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int RegularFile::release()
{
    return std::exchange(fd_, -1);
}

std::optional<std::string> RegularFile::read(std::size_t limit)
{
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        // With a limit of 70000, a full first read takes 65536 bytes and the next asks for 4464,
        // so the result never passes the limit.
        const std::size_t wanted = std::min(sizeof buffer, limit - bytes.size());
        const auto got = ::read(fd_, buffer, static_cast<unsigned>(wanted));
        if (got < 0) {
            // A signal that interrupts the call is no failure of the file, so the read is tried
            // again. Other errors drop the bytes gathered so far.
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit, std::string* problem)
{
    std::optional<RegularFile> file = RegularFile::open(path, problem);
    if (!file)
        return std::nullopt;
    std::optional<std::string> bytes = file->read(limit);
    if (!bytes)
        say(problem, std::strerror(errno));
    return bytes;
}

}  // namespace tavorine
