/*
 * Turns designed positions and sizes in twips into whole pixels for widgets and windows, and
 * centres a finished window on its screen.
 */
#include "forms/FormGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "show/Twips.h"

namespace tavorine {

namespace {

int pixels(int twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

}  // namespace

void placeTwips(QWidget& widget, int left, int top, int width, int height)
{
    widget.setGeometry(pixels(left), pixels(top), pixels(width), pixels(height));
}

void placeSizedTwips(QWidget& widget, int left, int top)
{
    widget.move(pixels(left), pixels(top));
    widget.adjustSize();
}

void fixClientSizeTwips(QWidget& window, int width, int height)
{
    window.setFixedSize(pixels(width), pixels(height));
}

void centreOnScreen(QWidget& window)
{
    // With its native window made, the window knows its frame if the
    // platform can tell before showing it.
    window.winId();
    // A window may have no screen of its own yet, and the primary one then stands in.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect frame = window.frameGeometry();
    const QSize space = screen->geometry().size() - frame.size();
    // Adding the screen's corner keeps the window on its own screen: a 400 by 300 frame on a 1920
    // by 1080 screen at (1920, 0) goes to (2680, 390).
    window.move(screen->geometry().topLeft() + QPoint(space.width() / 2, space.height() / 2));
}

}  // namespace tavorine
