/*
 * Moves whole blocks of bytes to and from file descriptors, and converts numbers to and from
 * little-endian bytes whatever the machine's own order. Both transfers share one loop that carries
 * on after short reads and writes.
 */
#include "music/FileBytes.h"

#include <cerrno>

#include <unistd.h>

namespace tavorine {

namespace {

// Calls `transfer(done)` until it has moved all `size` bytes; it returns what
// one read or write returns.
template <typename Transfer>
bool transferAll(std::size_t size, Transfer transfer)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = transfer(done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too: for a read it means the file has ended, and trying again
        // would loop forever.
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    return transferAll(size, [&](std::size_t done) { return ::write(fd, bytes + done, size - done); });
}

bool readAllAt(int fd, void* out, std::size_t size, off_t at)
{
    auto* bytes = static_cast<unsigned char*>(out);
    // pread takes its own offset, so the descriptor's file position stays where it was.
    return transferAll(size, [&](std::size_t done) { return ::pread(fd, bytes + done, size - done, at + off_t(done)); });
}

void putLittleEndian(unsigned char* at, std::uint64_t value, int bytes)
{
    // 0x1234 in two bytes becomes 0x34, 0x12; higher bytes that don't fit are dropped.
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint64_t readLittleEndian(const unsigned char* at, int bytes)
{
    std::uint64_t value = 0;
    // Starts at the most significant byte, the last one, and shifts it up as the others follow.
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

}  // namespace tavorine
