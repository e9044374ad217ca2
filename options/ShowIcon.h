#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tavorine {

// The picture that line 8 of an information file names, joined to the show
// folder. Read only when the file it resolves to, links followed, lies
// inside that folder; a null image when it does not or cannot be read.
QImage loadShowIcon(const QString& showFolder, const QString& fileName, QSize screen);

}  // namespace tavorine
