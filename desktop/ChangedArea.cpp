#include "desktop/ChangedArea.h"

namespace tavorine {

namespace {

QRegion frameOf(const QRect& box)
{
    return QRegion(box).subtracted(QRegion(box.adjusted(1, 1, -1, -1)));
}

}  // namespace

QRegion changedPictureArea(const QRect& before, const QRect& after)
{
    if (before.topLeft() == after.topLeft() && !before.isEmpty() && !after.isEmpty())
        return QRegion(before).xored(QRegion(after));
    return QRegion(before).united(after);
}

QRegion changedMaskArea(const QRect& before, const QRect& after)
{
    return QRegion(before).xored(QRegion(after)).united(frameOf(before)).united(frameOf(after));
}

}  // namespace tavorine
