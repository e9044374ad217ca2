#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

#include "pictures/ExifReader.h"

namespace tavorine {

// The EXIF facts of the picture file at path: JPEG, PNG, WebP or HEIF.
// Only a regular file is read.
ExifFacts pictureExif(const std::string& path);

// The picture turned upright as its file's EXIF orientation says, when it
// was read by a reader that leaves that orientation unapplied (Qt's PNG
// and WebP readers); as it is otherwise.
QImage turnedByExif(QImage image, const QByteArray& format, const std::string& path);

// Whether turnedByExif turns the picture of the file at path a quarter,
// swapping its sides.
bool turnsSideways(const QByteArray& format, const std::string& path);

// Whether Qt's reader of this format leaves EXIF's orientation unapplied.
bool exifOrientationLeftOut(const QByteArray& format);

}  // namespace tavorine
