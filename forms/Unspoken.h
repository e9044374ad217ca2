#pragma once

class QWidget;

namespace tavorine {

// Keeps a widget that shows nothing, such as a bare spot that only takes
// clicks, out of what assistive technology reads: it reports itself
// invisible, and a screen reader passes over it.
void hideFromAssistiveTechnology(QWidget& widget);

}  // namespace tavorine
