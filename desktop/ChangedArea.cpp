#include "desktop/ChangedArea.h"

#include <QRectF>
#include <cmath>

namespace tavorine {

namespace {

QRegion frameOf(const QRect& box, int width)
{
    return QRegion(box).subtracted(QRegion(box.adjusted(width, width, -width, -width)));
}

QRect logical(const QRect& device, double ratio)
{
    return QRectF(device.x() / ratio, device.y() / ratio, device.width() / ratio, device.height() / ratio)
        .toAlignedRect();
}

// Every logical pixel that a changed device pixel touches.
QRegion logical(const QRegion& device, double ratio)
{
    if (ratio == 1)
        return device;
    QRegion area;
    for (const QRect& part : device)
        area += logical(part, ratio);
    return area;
}

// The logical offset by which the picture's pixels can be moved to where it
// now stands, or null when it did more than move, or moved by a part of a
// logical pixel (at a device pixel ratio of 2, one device pixel is half).
QPoint slideOffset(const Scene& shown, const Scene& next, double ratio)
{
    if (shown.pictureNumber != next.pictureNumber || shown.mask != next.mask || !shown.notice.isEmpty()
        || !next.notice.isEmpty() || shown.picture.isEmpty() || shown.picture.size() != next.picture.size())
        return {};
    const QPoint device = next.picture.topLeft() - shown.picture.topLeft();
    const double x = device.x() / ratio;
    const double y = device.y() / ratio;
    if (std::floor(x) != x || std::floor(y) != y)
        return {};
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

FrameUpdate frameUpdate(const Scene& shown, const Scene& next, const QRect& window, double ratio)
{
    if (shown.notice != next.notice)
        return {{}, {}, QRegion(window)};
    const QPoint offset = slideOffset(shown, next, ratio);
    if (!offset.isNull()) {
        const QRect scrolled = logical(shown.picture.united(next.picture), ratio) & window;
        // The mask's frame must not travel with the picture.
        if (!scrolled.isEmpty() && !logical(next.mask, ratio).intersects(scrolled)) {
            const QRect moved = scrolled.translated(offset) & scrolled;
            return {offset, scrolled, QRegion(scrolled).subtracted(QRegion(moved))};
        }
    }
    QRegion device = changedMaskArea(shown.mask, next.mask, static_cast<int>(std::ceil(ratio)));
    device += shown.pictureNumber == next.pictureNumber ? changedPictureArea(shown.picture, next.picture)
                                                        : QRegion(shown.picture).united(next.picture);
    return {{}, {}, logical(device, ratio) & window};
}

QRegion changedPictureArea(const QRect& before, const QRect& after)
{
    if (before == after)
        return {};
    if (before.topLeft() == after.topLeft() && !before.isEmpty() && !after.isEmpty())
        return QRegion(before).xored(QRegion(after));
    return QRegion(before).united(after);
}

QRegion changedMaskArea(const QRect& before, const QRect& after, int frameWidth)
{
    if (before == after)
        return {};
    return QRegion(before).xored(QRegion(after)).united(frameOf(before, frameWidth))
        .united(frameOf(after, frameWidth));
}

}  // namespace tavorine
