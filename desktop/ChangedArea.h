#pragma once

#include <QRect>
#include <QRegion>

namespace tavorine {

// What must be repainted when an element's rectangle goes from before to
// after (either may be empty: hidden). Painting is most of a transition's
// cost, so only what looks different is repainted.
//
// The picture is drawn from its top-left corner: when that corner stays, as
// in a wipe, only the strip between the two rectangles changes.
QRegion changedPictureArea(const QRect& before, const QRect& after);

// The mask is black inside a thin frame: besides the strip between the two
// rectangles, both frames change.
QRegion changedMaskArea(const QRect& before, const QRect& after);

}  // namespace tavorine
