/*
 * Finds a picture's EXIF facts and turns its orientation into Qt's transformation flags, which
 * turned then applies to the pixels. HEIF files go through libheif, the others through the segment
 * or chunk walk; a file that cannot be opened or read gives empty facts, and so no turn.
 */
#include "pictures/PictureExif.h"

#include <QImageIOHandler>
#include <QTransform>
#include <optional>

#include "package/RegularFile.h"
#include "pictures/HeifPicture.h"

namespace tavorine {

namespace {

// As EXIF numbers the orientations.
QImageIOHandler::Transformations transformationOf(int orientation)
{
    using T = QImageIOHandler::Transformation;
    switch (orientation) {
    case 2: return T::TransformationMirror;
    case 3: return T::TransformationRotate180;
    case 4: return T::TransformationFlip;
    case 5: return T::TransformationFlipAndRotate90;
    case 6: return T::TransformationRotate90;
    case 7: return T::TransformationMirrorAndRotate90;
    case 8: return T::TransformationRotate270;
    default: return T::TransformationNone;
    }
}

}  // namespace

ExifFacts pictureExif(const std::string& path)
{
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return {};
    const ReadAt read = readerOf(file->descriptor());
    if (heif::isHeifPicture(read(0, 12))) {
        std::string problem;
        const std::optional<heif::HeifFile> heif = heif::HeifFile::read(*file, &problem);
        return heif ? readExifFacts(heif->exif()) : ExifFacts();
    }
    return readExifFacts(findExifBlock(read));
}

QImageIOHandler::Transformations exifTurn(const QByteArray& format, const std::string& path)
{
    // Qt's JPEG reader applies the orientation itself when auto-transform is on; a turn from here
    // would come on top of it.
    if (format != "png" && format != "webp")
        return QImageIOHandler::TransformationNone;
    const std::optional<int> orientation = pictureExif(path).orientation;
    return orientation ? transformationOf(*orientation) : QImageIOHandler::TransformationNone;
}

QImage turned(QImage image, QImageIOHandler::Transformations turn)
{
    using T = QImageIOHandler::Transformation;
    if (image.isNull() || turn == T::TransformationNone)
        return image;
    // Mirroring has to come before the quarter turn: the other way round, orientation 5 would come
    // out as 7. Rotate270 sets all three flags, so mirroring both ways makes a half turn and the
    // rotation adds the last quarter.
    image = std::move(image).mirrored(turn.testFlag(T::TransformationMirror), turn.testFlag(T::TransformationFlip));
    if (turn.testFlag(T::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

}  // namespace tavorine
