#pragma once

#include <QImage>
#include <QSize>

namespace tavorine {

// The picture (32 bits a pixel, with or without alpha) resampled to size
// through a Lanczos filter of three lobes, as sharp as a downscale gets
// without ringing that shows; each output pixel weighs the input pixels
// within three of its own widths. For making packages, where each picture
// is scaled once.
QImage resizedLanczos(const QImage& picture, QSize size);

}  // namespace tavorine
