#pragma once

#include <QIODevice>
#include <QSize>
#include <optional>

#include "pictures/PictureLoader.h"

namespace tavorine {

// What the header of a PNG, its first chunk, says.
struct PngHeader {
    QSize size;
    int bitDepth = 0;  // of a sample: 1, 2, 4, 8 or 16
};

// Of the PNG that the device's bytes start with; the device stays where it
// is. None when they start no PNG.
std::optional<PngHeader> peekPngHeader(QIODevice& device);

// Decodes the PNG on `device` to `size`, no larger than its own either way,
// each pixel the average of the area of the picture it stands for, with its
// colour space. It is read a row at a time, so that a PNG of any size and
// bit depth takes little more memory than the result; an interlaced one,
// whose rows come in seven passes over the picture, is decoded whole at
// eight bits first, within the decode budget.
LoadedPicture readPngScaled(QIODevice& device, QSize size);

}  // namespace tavorine
