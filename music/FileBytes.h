#pragma once

#include <cstddef>
#include <cstdint>

#include <sys/types.h>

namespace tavorine {

// Writes all the bytes at the file's position, through interruptions;
// false when the file takes no more (a full disk, a file size limit).
bool writeAll(int fd, const void* data, std::size_t size);

// Reads exactly `size` bytes from `at`, through interruptions; false when
// the file ends first or cannot be read.
bool readAllAt(int fd, void* out, std::size_t size, off_t at);

// `value` as `bytes` bytes, least significant first.
void putLittleEndian(unsigned char* at, std::uint64_t value, int bytes);

// The number `bytes` bytes hold, least significant first.
std::uint64_t readLittleEndian(const unsigned char* at, int bytes);

}  // namespace tavorine
