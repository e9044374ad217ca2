#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <string>

#include "pictures/ExifReader.h"

namespace tavorine {

// The EXIF facts of the picture file at path: JPEG, PNG, WebP or HEIF.
// Only a regular file is read.
ExifFacts pictureExif(const std::string& path);

// How the picture of the file at path is to be turned upright by its EXIF
// orientation, when it is read by a reader that leaves that orientation
// unapplied (Qt's PNG and WebP readers); none otherwise.
QImageIOHandler::Transformations exifTurn(const QByteArray& format, const std::string& path);

// The picture turned so, as Qt's readers turn theirs.
QImage turned(QImage image, QImageIOHandler::Transformations turn);

}  // namespace tavorine
