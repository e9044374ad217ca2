#pragma once

class QWidget;

namespace tavorine {

// Places a control at a designed position and size given in twips.
void placeTwips(QWidget& widget, int left, int top, int width, int height);
// The same for a control that sizes itself to its content.
void placeSizedTwips(QWidget& widget, int left, int top);

// Sizes a window's client area, in twips, and fixes it.
void fixClientSizeTwips(QWidget& window, int width, int height);

// Moves a window so that its outer frame sits in the middle of its screen.
void centreOnScreen(QWidget& window);

}  // namespace tavorine
