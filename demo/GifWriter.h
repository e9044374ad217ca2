#pragma once

#include <QByteArray>

class QImage;

namespace tavorine {

// Qt reads GIF but cannot write it. Colours are reduced to a fixed
// 6x6x6 cube with ordered dithering: no palette search, and gradients
// still come out smooth.
QByteArray encodeGif(const QImage& image);

}  // namespace tavorine
