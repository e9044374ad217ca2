#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

#include "ExifJpeg.h"

namespace tavorine::test {

// A HEIC file of the picture, as a phone writes one, encoded by libheif:
// stored as the pixels are, with an irot/imir transformation that turns it
// as EXIF's orientation number says, and an EXIF block when given (whose
// own orientation readers must not apply again).
QByteArray heicOf(const QImage& picture, int orientation = 1, const std::optional<ExifTags>& exif = std::nullopt);

}  // namespace tavorine::test
