#pragma once

#include <QFont>

namespace tavorine {

// The forms' standard font, 8.25 pt in the desktop's sans-serif family.
QFont dialogFont();

// A named family at a size; where it is not installed the font
// configuration's metric-compatible stand-in, or one of its kind, is used.
QFont serifFont(qreal pointSize);  // "Times New Roman"
QFont arialFont(qreal pointSize);  // "Arial"

}  // namespace tavorine
