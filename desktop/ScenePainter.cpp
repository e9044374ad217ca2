#include "desktop/ScenePainter.h"

#include <QPaintEngine>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "desktop/HugePages.h"
#include "desktop/Trace.h"
#include "show/Twips.h"

namespace tavorine {

namespace {

const QColor kMaskFrame(kMaskFrameRgb);
const QColor kNoticeColour(0x80, 0x80, 0x80);

// Far beyond any screen, and well inside what a QRect holds.
constexpr double kFarthest = 1 << 24;

int devicePixel(float twips, double ratio)
{
    return static_cast<int>(std::clamp(std::round(twips / kTwipsPerPixel * ratio), -kFarthest, kFarthest));
}

QRect deviceRect(const Element& element, double ratio)
{
    if (!element.visible() || element.width() <= 0 || element.height() <= 0)
        return {};
    const int left = devicePixel(element.left(), ratio);
    const int top = devicePixel(element.top(), ratio);
    return QRect(left, top, devicePixel(element.left() + element.width(), ratio) - left,
                 devicePixel(element.top() + element.height(), ratio) - top);
}

QRectF logicalRect(const QRect& device, double ratio)
{
    return QRectF(device.x() / ratio, device.y() / ratio, device.width() / ratio, device.height() / ratio);
}

// The device pixels a logical rectangle touches.
QRect deviceCover(const QRect& logical, double ratio)
{
    return QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio)
        .toAlignedRect();
}

// The whole logical pixels inside the rectangle.
QRect innerRect(const QRectF& rect)
{
    const int left = static_cast<int>(std::ceil(rect.left()));
    const int top = static_cast<int>(std::ceil(rect.top()));
    return QRect(left, top, static_cast<int>(std::floor(rect.right())) - left,
                 static_cast<int>(std::floor(rect.bottom())) - top);
}

// The picture opaque, black where it was transparent, in `format`.
QImage opaqueIn(const QImage& image, QImage opaque)
{
    if (image.hasAlphaChannel())
        opaque.fill(Qt::black);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

// The frame shows only where the mask lies over the picture: beyond it the
// mask is black on the black screen, and so must its frame be.
void paintMask(QPainter& painter, const QRectF& box, const QRectF& picture)
{
    painter.fillRect(box, Qt::black);
    if (box.width() < 3 || box.height() < 3)
        return;
    // Four bands one logical pixel wide, so the frame covers known pixels.
    const QRectF bands[] = {
        QRectF(box.left(), box.top(), box.width(), 1),
        QRectF(box.left(), box.bottom() - 1, box.width(), 1),
        QRectF(box.left(), box.top() + 1, 1, box.height() - 2),
        QRectF(box.right() - 1, box.top() + 1, 1, box.height() - 2),
    };
    for (const QRectF& band : bands) {
        const QRectF shown = band & picture;
        if (!shown.isEmpty())
            painter.fillRect(shown, kMaskFrame);
    }
}

}  // namespace

ScenePainter::ScenePainter(const Element& picture, const Element& mask) : picture_(picture), mask_(mask) {}

void ScenePainter::setPicture(QImage image)
{
    image_ = std::move(image);
    pictureSize_ = image_.size();
    opaque_ = QImage();
    painted_ = QImage();
    ++pictureNumber_;
}

const QImage& ScenePainter::opaqueImage()
{
    if (image_.format() == QImage::Format_RGB32 || image_.isNull())
        return image_;
    if (opaque_.isNull())
        opaque_ = opaqueIn(image_, QImage(image_.size(), QImage::Format_RGB32));
    return opaque_;
}

void ScenePainter::setNotice(const QString& text)
{
    notice_ = text;
}

Scene ScenePainter::scene(double ratio) const
{
    QRect picture = pictureSize_.isEmpty() ? QRect() : deviceRect(picture_, ratio);
    // Only the top-left part that fits in the element; black beyond it.
    picture.setWidth(std::min(picture.width(), pictureSize_.width()));
    picture.setHeight(std::min(picture.height(), pictureSize_.height()));
    return {picture, deviceRect(mask_, ratio), pictureNumber_, notice_};
}

QRectF ScenePainter::elementRect(const Element& element, double ratio) const
{
    return logicalRect(deviceRect(element, ratio), ratio);
}

void ScenePainter::paint(QPainter& painter, const QRegion& region, const Scene& scene, const QRect& area,
                         double ratio)
{
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QImage::Format format = device && device->devType() == QInternal::Image
                                      ? static_cast<const QImage*>(device)->format()
                                      : QImage::Format_RGB32;
    // Laid out in huge pages, as the images painted into are.
    if (!image_.isNull() && (painted_.isNull() || painted_.format() != format))
        painted_ = opaqueIn(image_, imageInHugePages(image_.size(), format));
    // One rectangle at a time, each its own clip: under a clip of several
    // rectangles Qt blends a large picture on its thread pool, which wakes
    // a dozen threads for every frame.
    for (const QRect& part : region) {
        painter.setClipRect(part);
        paintPart(painter, part, scene, area, ratio);
    }
    Trace::instance().paint();
}

void ScenePainter::paintPart(QPainter& painter, const QRect& part, const Scene& scene, const QRect& area,
                             double ratio)
{
    const QRectF picture = logicalRect(scene.picture, ratio);
    const QRectF drawn = picture & QRectF(part);
    // Black goes only where the picture does not cover: filling under it
    // first would write every pixel twice.
    for (const QRect& black : QRegion(part).subtracted(QRegion(innerRect(drawn))))
        painter.fillRect(black, Qt::black);
    if (!scene.notice.isEmpty()) {
        painter.setPen(kNoticeColour);
        painter.drawText(area, Qt::AlignCenter, scene.notice);
    }
    if (!drawn.isEmpty()) {
        // In device pixels, one to each pixel of the picture, and copied, not
        // blended: the picture is opaque.
        const QRect target = scene.picture & deviceCover(part, ratio);
        painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target.topLeft(), painted_, target.translated(-scene.picture.topLeft()));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.resetTransform();
    }
    const QRectF mask = logicalRect(scene.mask, ratio);
    if (mask.intersects(part))
        paintMask(painter, mask, picture);
}

}  // namespace tavorine
