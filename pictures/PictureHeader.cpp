#include "pictures/PictureHeader.h"

#include <QImageReader>

namespace tavorine {

PictureHeader readPictureHeader(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    PictureHeader header;
    header.format = reader.format();
    const QSize stored = reader.size();
    if (stored.isValid())
        header.shown = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed()
                                                                                                : stored;
    return header;
}

}  // namespace tavorine
