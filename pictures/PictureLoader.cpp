#include "pictures/PictureLoader.h"

#include <QImageReader>

namespace tavorine {

namespace {

bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

}  // namespace

LoadedPicture loadPicture(const QString& path, QSize screen)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        const bool swapped = swapsSides(reader.transformation());
        const QSize shown = swapped ? stored.transposed() : stored;
        if (shown.width() > screen.width() || shown.height() > screen.height()) {
            const QSize fitted = shown.scaled(screen - QSize(2, 2), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
            reader.setScaledSize(swapped ? fitted.transposed() : fitted);
        }
    }
    LoadedPicture result;
    result.image = reader.read();
    if (result.image.isNull())
        result.reason = reader.errorString();
    else if (result.image.format() != QImage::Format_RGB32 && result.image.format() != QImage::Format_ARGB32_Premultiplied)
        result.image = result.image.convertToFormat(result.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                                   : QImage::Format_RGB32);
    return result;
}

}  // namespace tavorine
