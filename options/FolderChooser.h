#pragma once

#include <QString>

class QWidget;

namespace tavorine {

// The desktop's folder chooser, opened at start: the folder chosen, or
// empty text when the user cancels.
QString chooseFolderOnDesktop(QWidget& parent, const QString& start);

}  // namespace tavorine
