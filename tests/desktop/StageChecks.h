#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "desktop/QtStage.h"
#include "desktop/ShowWindow.h"

namespace tavorine {

// Sets the element's geometry in twips and shows it.
void place(Element& element, double left, double top, double width, double height);

// A picture in which no two neighbouring pixels are alike, so that a pixel
// moved one place too far shows; saved as a PNG file at path.
QImage savedVariedPicture(const QString& path, int width, int height);

// What the window shows on the offscreen platform's screen, in device
// pixels: its backing store.
QImage onScreen(QWidget& window);
QImage onScreen(ShowWindow& window);

// Empty when the two are alike, else where they first differ.
std::string firstDifference(const QImage& a, const QImage& b);

inline QImage showWindowOnScreen(ShowWindow& window)
{
    return onScreen(window);
}

// A frame paints only what changed, or moves what is already on screen: runs
// the stage through every kind of change a transition makes and expects,
// after each, the window to show what painting it all anew shows, as
// `shown` reads the screen. The stage's picture is replaced by the one at
// `replacement` on the way.
void expectEveryFrameLikeAFullRepaint(QtStage& stage, ShowWindow& window, const QString& folder,
                                      const std::string& replacement,
                                      const std::function<QImage(ShowWindow&)>& shown = showWindowOnScreen);

// A corner wipe leaves the element larger than its picture, and a centre
// mask centred on it reaches beyond the picture: loads a 7 x 50 picture into
// a 50 x 50 pixel element and expects the mask's frame to show over the
// picture only, the screen black beyond it.
void expectMaskFrameOverThePictureOnly(QtStage& stage, ShowWindow& window, const QString& folder,
                                       const std::function<QImage(ShowWindow&)>& shown = showWindowOnScreen);

}  // namespace tavorine
