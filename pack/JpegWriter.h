#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>
#include <string>

namespace tavorine {

// The picture as a baseline JPEG of this quality with Huffman tables made
// for it, each colour at full resolution (4:4:4). Qt's writer halves the
// colours' resolution both ways, which at the quality packages are written
// at costs more (about 1.4 dB of PSNR on photos) than the bytes it saves.
// Nothing, with the reason in problem, when libjpeg fails.
std::optional<QByteArray> encodeJpeg(const QImage& picture, int quality, std::string* problem);

}  // namespace tavorine
