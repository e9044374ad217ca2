#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <optional>
#include <string>

#include "ExifJpeg.h"

namespace tavorine::test {

// A photo-like picture: noise over a gradient, with the top half reddish
// and the bottom half bluish, so that which way up it stands can be seen.
QImage photo(QSize size, int seed = 1);
// Flat shapes on a flat ground, as drawn art is.
QImage drawing(QSize size);

// Each makes the folders above path and gives path back.
std::string writeJpeg(const std::string& path, const QImage& picture, const ExifTags& tags = {});
std::string writePicture(const std::string& path, const QImage& picture, const char* format);
std::string writeBytes(const std::string& path, const std::string& bytes);
// The first share of the picture encoded in format, as an interrupted copy
// leaves it.
std::string cutShort(const QImage& picture, double share, const char* format = "JPEG");
// A short valid tune.
std::string writeTune(const std::string& path);

// Whether the top half of a picture is the red one and the bottom half the blue one.
bool redOnTop(const QImage& picture);

}  // namespace tavorine::test
