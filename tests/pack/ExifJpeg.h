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

// The EXIF block's TIFF structure alone.
QByteArray exifTiff(const ExifTags& tags);
QByteArray jpegWithExif(const QImage& picture, const ExifTags& tags);
// The same block as a PNG's eXIf chunk, and as a WebP's EXIF chunk after
// the picture.
QByteArray pngWithExif(const QImage& picture, const ExifTags& tags);
QByteArray webpWithExif(const QImage& picture, const ExifTags& tags);

}  // namespace tavorine::test
