#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavorine {

// What a photo's EXIF data says that a package cares for.
struct ExifFacts {
    std::optional<int> orientation;  // 1 to 8, as EXIF numbers them
    // When it was taken: the original date, else the digitised one, else
    // the date of the file's last change as the camera wrote it;
    // "YYYY:MM:DD HH:MM:SS" in the camera's local time, which sorts as text.
    std::optional<std::string> dateTaken;
};

// From the TIFF structure of an EXIF block; every read is bounds-checked.
ExifFacts readExifFacts(std::string_view tiff);

// Bytes of a file from offset on, fewer (or none) where it ends.
using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t length)>;

// Reads an open file by its descriptor, which it leaves where it stands.
ReadAt readerOf(int descriptor);

// The TIFF structure of the EXIF block of a JPEG (its APP1 segment), PNG
// (its eXIf chunk) or WebP file (its EXIF chunk, which follows the picture),
// found by walking the file's segments or chunks; empty when it has none.
std::string findExifBlock(const ReadAt& read);

}  // namespace tavorine
