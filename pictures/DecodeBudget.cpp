/*
 * Estimates the memory a decode takes, compares it with a fixed limit and words the refusal.
 */
#include "pictures/DecodeBudget.h"

#include <algorithm>
#include <cmath>

namespace tavorine {

double pixelBytes(QSize size, double bytesPerPixel)
{
    // Negative sides count as zero, since two of them would multiply to a positive size.
    return double(std::max(size.width(), 0)) * double(std::max(size.height(), 0)) * bytesPerPixel;
}

bool withinDecodeBudget(double bytes)
{
    return bytes <= double(kDecodeBudgetBytes);
}

QString overDecodeBudget(QSize size, double bytes)
{
    constexpr double kMegabyte = 1 << 20;
    // Rounding up keeps a size just over the limit from reading as 256 MB.
    return QStringLiteral("is %1x%2: decoding it would take %3 MB, more than the %4 MB a picture may take")
        .arg(size.width())
        .arg(size.height())
        .arg(std::ceil(bytes / kMegabyte), 0, 'f', 0)
        .arg(kDecodeBudgetBytes >> 20);
}

}  // namespace tavorine
