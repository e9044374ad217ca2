#pragma once

#include <QImage>
#include <QSize>

namespace tavorine {

// A frame paints a few pixels on each of many rows. In pages of 4 KiB every
// row of a full-screen image is a page of its own, and a frame spends most
// of its time on the misses of the address cache; in pages of 2 MiB a page
// holds hundreds of rows. So the images the show paints from and into are
// laid out in huge pages where the kernel has them.

// A new image, its pixels not set, in memory the kernel is asked to back
// with huge pages when it is large enough to fill one.
QImage imageInHugePages(QSize size, QImage::Format format);

// Asks for huge pages under the whole huge pages within the memory of an
// image that lies elsewhere (a backing store's), folding its pages at once
// where the kernel can.
void askForHugePages(const QImage& image);

}  // namespace tavorine
