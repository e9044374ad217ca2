#pragma once

#include <QByteArray>
#include <QImageReader>
#include <QString>

namespace tavorine {

// Tells `reader` the format of its device's picture when the first bytes
// are the signature of PNG, JPEG or GIF. Handed a device without a name and
// left to find the format out, Qt asks every image plugin in turn, loading
// each, before it tries its own PNG reader; told it, and told not to look
// further, Qt goes to the one reader. Any other picture is left to Qt to
// recognise.
void tellCommonFormat(QImageReader& reader);

// Why a picture that Qt finds by its content to be in `format` is not read;
// empty when it is. A package's pictures and icons are read in raster
// formats only: a drawing (SVG) may name other files, which its reader
// opens, be they FIFOs or anything the user may read.
QString unreadFormat(const QByteArray& format);

}  // namespace tavorine
