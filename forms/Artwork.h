#pragma once

#include <QIcon>

namespace tavorine {

// The forms show their pictures 540 twips square.
inline constexpr int kIconPixels = 36;

// The program's own pictures.
QIcon programIcon();
// The options dialog's window icon, also the information panel's fallback.
QIcon questionBalloonIcon();
// What the information panel shows before its first update.
QIcon infoBalloonIcon();

}  // namespace tavorine
