#pragma once

#include <cstddef>
#include <cstdint>

namespace tavorine {

// Writes all the bytes at the file's position, through interruptions;
// false when the file takes no more (a full disk, a file size limit).
bool writeAll(int fd, const void* data, std::size_t size);

// `value` as `bytes` bytes, least significant first.
void putLittleEndian(unsigned char* at, std::uint64_t value, int bytes);

}  // namespace tavorine
