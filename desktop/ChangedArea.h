#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

namespace tavorine {

// What the show window draws, as far as painting goes. Rectangles are in
// device pixels, empty when hidden.
struct Scene {
    QRect picture;  // the part of the picture element its picture covers
    QRect mask;
    int pictureNumber = 0;  // counts the pictures the window was given
    QString notice;

    bool operator==(const Scene&) const = default;
};

// How one frame brings the window from the scene it shows to the next, in
// the window's logical coordinates: first the pixels in `scrolled` move by
// `offset` (when it is not null), then `repaint` is painted anew.
struct FrameUpdate {
    QPoint offset;
    QRect scrolled;
    QRegion repaint;
};

// A picture that only moved is scrolled: its pixels are on screen already,
// and only the strip it uncovers or newly brings on screen is painted. Any
// other change repaints what looks different. `window` is the window's
// logical rectangle, `ratio` its device pixel ratio.
FrameUpdate frameUpdate(const Scene& shown, const Scene& next, const QRect& window, double ratio);

// What must be repainted when an element's rectangle goes from before to
// after (either may be empty: hidden).
//
// The picture is drawn from its top-left corner: when that corner stays, as
// in a wipe, only the strip between the two rectangles changes.
QRegion changedPictureArea(const QRect& before, const QRect& after);

// The part of `outer` outside `hole`, which lies within it: at most four
// rectangles, put together without the allocations of subtracting regions.
QRegion ring(const QRect& outer, const QRect& hole);

// The same rectangles into `bands`, with no region made: how many there are.
int ringBands(const QRect& outer, const QRect& hole, QRect (&bands)[4]);

// Device rectangles a frame draws anew, as many as a frame of a transition
// needs, kept by their holder from frame to frame so that no frame
// allocates. They may overlap.
struct Bands {
    static constexpr int kMost = 8;
    QRect rect[kMost];
    int count = 0;

    const QRect* begin() const { return rect; }
    const QRect* end() const { return rect + count; }
};

// The device pixels a frame of a transition changes: a slide's whole track
// (its pixels drawn anew rather than moved), the strip a wipe adds or takes
// away, the ring by which the mask, framed `frameWidth` pixels wide, grows
// or shrinks about its centre. Covers what frameUpdate would repaint. False,
// with `bands` left empty, for any other change: a new picture, a notice,
// a picture or a mask that changed in some other way.
bool changedBands(const Scene& shown, const Scene& next, int frameWidth, Bands& bands);

// The mask is black inside a frame `frameWidth` device pixels wide: besides
// the strip between the two rectangles, both frames change.
QRegion changedMaskArea(const QRect& before, const QRect& after, int frameWidth);

}  // namespace tavorine
