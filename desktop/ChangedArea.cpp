#include "desktop/ChangedArea.h"

#include <QRectF>
#include <cmath>

namespace tavorine {

namespace {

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
            return {offset, scrolled, ring(scrolled, moved)};
        }
    }
    QRegion device = changedMaskArea(shown.mask, next.mask, static_cast<int>(std::ceil(ratio)));
    device += shown.pictureNumber == next.pictureNumber ? changedPictureArea(shown.picture, next.picture)
                                                        : QRegion(shown.picture).united(next.picture);
    const QRegion changed = logical(device, ratio);
    return {{}, {}, window.contains(changed.boundingRect()) ? changed : changed & window};
}

int ringBands(const QRect& outer, const QRect& hole, QRect (&bands)[4])
{
    if (hole.isEmpty()) {
        bands[0] = outer;
        return outer.isEmpty() ? 0 : 1;
    }
    // In the order a region keeps its rectangles: by rows of equal height,
    // left to right.
    const QRect all[] = {
        QRect(QPoint(outer.left(), outer.top()), QPoint(outer.right(), hole.top() - 1)),
        QRect(QPoint(outer.left(), hole.top()), QPoint(hole.left() - 1, hole.bottom())),
        QRect(QPoint(hole.right() + 1, hole.top()), QPoint(outer.right(), hole.bottom())),
        QRect(QPoint(outer.left(), hole.bottom() + 1), QPoint(outer.right(), outer.bottom())),
    };
    int count = 0;
    for (const QRect& band : all) {
        if (!band.isEmpty())
            bands[count++] = band;
    }
    return count;
}

QRegion ring(const QRect& outer, const QRect& hole)
{
    QRect bands[4];
    const int count = ringBands(outer, hole, bands);
    QRegion region;
    region.setRects(bands, count);
    return region;
}

QRegion changedPictureArea(const QRect& before, const QRect& after)
{
    if (before == after)
        return {};
    if (before.topLeft() == after.topLeft() && !before.isEmpty() && !after.isEmpty()) {
        // A wipe grows or shrinks the picture from its corner: what changes
        // is the strip between the larger and the smaller.
        if (before.contains(after))
            return ring(before, after);
        if (after.contains(before))
            return ring(after, before);
        return QRegion(before).xored(QRegion(after));
    }
    return QRegion(before).united(after);
}

namespace {

void addRing(Bands& bands, const QRect& outer, const QRect& hole)
{
    QRect ring[4];
    for (int i = 0, count = ringBands(outer, hole, ring); i < count; ++i)
        bands.rect[bands.count++] = ring[i];
}

// The inside of a mask, within its frame; empty when the frame fills it.
QRect insideFrame(const QRect& box, int frameWidth)
{
    const QRect inner = box.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
    return inner.isEmpty() ? QRect() : inner;
}

}  // namespace

bool changedBands(const Scene& shown, const Scene& next, int frameWidth, Bands& bands)
{
    bands.count = 0;
    if (shown.pictureNumber != next.pictureNumber || shown.notice != next.notice)
        return false;
    const QRect& before = shown.picture;
    const QRect& after = next.picture;
    if (before != after) {
        if (before.isEmpty() || after.isEmpty())
            return false;
        if (before.size() == after.size())
            bands.rect[bands.count++] = before.united(after);
        else if (before.topLeft() == after.topLeft() && (before.contains(after) || after.contains(before)))
            addRing(bands, before.contains(after) ? before : after, before.contains(after) ? after : before);
        else
            return false;
    }
    const QRect& was = shown.mask;
    const QRect& is = next.mask;
    if (was != is) {
        if (was.isEmpty() || is.isEmpty()) {
            bands.rect[bands.count++] = was.isEmpty() ? is : was;
        } else if (was.contains(is) || is.contains(was)) {
            addRing(bands, was.contains(is) ? was : is, insideFrame(was, frameWidth) & insideFrame(is, frameWidth));
        } else {
            bands.count = 0;
            return false;
        }
    }
    return true;
}

QRegion changedMaskArea(const QRect& before, const QRect& after, int frameWidth)
{
    if (before == after)
        return {};
    // Empty when the frame fills the box: an inverted rectangle would be
    // taken the other way round by the intersection below.
    const auto inside = [frameWidth](const QRect& box) { return insideFrame(box, frameWidth); };
    // What stays is what lies inside both frames; when one mask holds the
    // other, as it shrinks or grows about its centre, the rest is a ring.
    if (before.isEmpty() || after.isEmpty())
        return QRegion(before.isEmpty() ? after : before);
    if (before.contains(after) || after.contains(before))
        return ring(before.contains(after) ? before : after, inside(before) & inside(after));
    const auto frameOf = [&inside](const QRect& box) { return QRegion(box).subtracted(QRegion(inside(box))); };
    return QRegion(before).xored(QRegion(after)).united(frameOf(before)).united(frameOf(after));
}

}  // namespace tavorine
