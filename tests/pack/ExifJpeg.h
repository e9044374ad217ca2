#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>

namespace tavorine::test {

// A JPEG of picture with an EXIF segment holding the orientation tag and
// the original date, each when given, in either byte order.
struct ExifTags {
    std::optional<int> orientation;
    std::optional<std::string> dateTimeOriginal;  // "YYYY:MM:DD HH:MM:SS"
    std::optional<std::string> dateTime;          // in the first directory
    bool bigEndian = false;
};

QByteArray jpegWithExif(const QImage& picture, const ExifTags& tags);

}  // namespace tavorine::test
