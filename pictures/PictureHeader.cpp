/*
 * Learns format and upright size from one open file: the HEIF reader is asked first, and only a
 * file it declines has its descriptor released to a QFile for Qt's reader. What fails on the way
 * leaves the fields it would have filled empty or invalid.
 */
#include "pictures/PictureHeader.h"

#include <QFile>
#include <QImageReader>
#include <optional>

#include "package/RegularFile.h"
#include "pictures/HeifPicture.h"
#include "pictures/PictureExif.h"
#include "pictures/PictureFormat.h"

namespace tavorine {

PictureHeader readPictureHeader(const QString& path)
{
    PictureHeader header;
    std::optional<RegularFile> opened = RegularFile::open(QFile::encodeName(path).toStdString());
    if (std::optional<PictureHeader> heif = opened ? readHeifHeader(*opened) : std::nullopt)
        return *heif;
    QFile file;
    if (!opened || !file.open(opened->release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return header;
    QImageReader reader(&file);
    tellCommonFormat(reader);
    reader.setAutoTransform(true);
    header.format = reader.format();
    // A drawing's reader would open the files it names to learn its size.
    if (!unreadFormat(header.format).isEmpty())
        return header;
    const QSize stored = reader.size();
    if (stored.isValid())
        header.shown = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed()
                                                                                                : stored;
    // For PNG and WebP only, whose orientation Qt's reader does not report; other formats get no
    // turn here, so a JPEG's sides are not swapped twice.
    if (exifTurn(header.format, QFile::encodeName(path).toStdString()).testFlag(QImageIOHandler::TransformationRotate90))
        header.shown.transpose();
    return header;
}

}  // namespace tavorine
