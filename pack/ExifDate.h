#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorine {

// When a JPEG photo was taken, from its EXIF data: the original date, else
// the digitised one, else the date of the file's last change as the camera
// wrote it; "YYYY:MM:DD HH:MM:SS" in the camera's local time, which sorts as
// text. Nothing when the bytes hold no such date.
std::optional<std::string> exifDateTaken(std::string_view jpeg);

}  // namespace tavorine
