/*
 * Gives large images memory that starts on a 2 MiB boundary and advises the kernel to back it with
 * huge pages, or gives that advice for memory an image already has. Small images, failed
 * allocations and systems other than Linux get a plain QImage.
 */
#include "desktop/HugePages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tavorine {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

#if defined(__linux__)
void advise(const void* start, std::size_t length, bool fold)
{
    // The start is rounded up and the end down, so memory sharing a huge page with its neighbours
    // is left out: 4 MiB starting at 1 MiB gives the single page from 2 to 4 MiB.
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + length) & ~(kHugePage - 1);
    if (last <= first)
        return;
    // Advice only: a kernel without huge pages leaves the memory as it was.
    void* const from = reinterpret_cast<void*>(first);
    madvise(from, last - first, MADV_HUGEPAGE);
#if defined(MADV_COLLAPSE)
    if (fold)
        madvise(from, last - first, MADV_COLLAPSE);
#else
    (void)fold;
#endif
}
#endif

}  // namespace

QImage imageInHugePages(QSize size, QImage::Format format)
{
#if defined(__linux__)
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) / 32) * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(std::max(size.height(), 0));
    // Half a huge page or more is worth a whole one.
    if (size.isEmpty() || depth <= 0 || bytes < kHugePage / 2)
        return QImage(size, format);
    // aligned_alloc wants a multiple of the alignment, so 3 MiB becomes 4 MiB.
    const std::size_t rounded = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        return QImage(size, format);
    advise(memory, rounded, false);
    // QImage does not own a buffer handed to it; the cleanup function frees it when the last image
    // sharing it goes.
    return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine, format,
                  [](void* pixels) { std::free(pixels); }, memory);
#else
    return QImage(size, format);
#endif
}

void askForHugePages(const QImage& image)
{
#if defined(__linux__)
    if (!image.isNull())
        advise(image.constBits(), static_cast<std::size_t>(image.sizeInBytes()), true);
#else
    (void)image;
#endif
}

}  // namespace tavorine
