#pragma once

#include <QSize>

class QScreen;

namespace tavorine {

// The screen's size in its own device pixels. Qt holds a screen's size in
// logical pixels, rounded to whole ones: at a fractional scale that size
// times the ratio can pass the screen's real edge (1366 pixels at 1.5 are
// 910.67 logical, held as 911, which make 1367). On X the size is asked of
// the X server; elsewhere it is the largest whole size the logical one
// allows, so the show never stands beyond the screen.
//
// Asks the X server each time: cheap, but not for every pass of a show.
QSize screenDevicePixels(const QScreen& screen);

}  // namespace tavorine
