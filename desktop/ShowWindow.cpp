#include "desktop/ShowWindow.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "desktop/Trace.h"
#include "show/Twips.h"

namespace tavorine {

namespace {

const QColor kMaskFrame(0x30, 0x30, 0x30);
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

// The whole logical pixels inside the rectangle.
QRect innerRect(const QRectF& rect)
{
    const int left = static_cast<int>(std::ceil(rect.left()));
    const int top = static_cast<int>(std::ceil(rect.top()));
    return QRect(left, top, static_cast<int>(std::floor(rect.right())) - left,
                 static_cast<int>(std::floor(rect.bottom())) - top);
}

// The picture as the window paints it: opaque, black where it was
// transparent, in the paint device's own format.
QImage opaqueIn(const QImage& image, QImage::Format format)
{
    if (image.isNull() || (image.format() == format && !image.hasAlphaChannel()))
        return image;
    QImage opaque(image.size(), format);
    opaque.fill(Qt::black);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

void paintMask(QPainter& painter, const QRectF& box)
{
    painter.fillRect(box, Qt::black);
    if (box.width() < 3 || box.height() < 3)
        return;
    // Four bands one logical pixel wide, so the frame covers known pixels.
    painter.fillRect(QRectF(box.left(), box.top(), box.width(), 1), kMaskFrame);
    painter.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), kMaskFrame);
    painter.fillRect(QRectF(box.left(), box.top() + 1, 1, box.height() - 2), kMaskFrame);
    painter.fillRect(QRectF(box.right() - 1, box.top() + 1, 1, box.height() - 2), kMaskFrame);
}

}  // namespace

ShowWindow::ShowWindow(const Element& picture, const Element& mask) : picture_(picture), mask_(mask)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    setWindowTitle(QStringLiteral("Tavorine"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
}

void ShowWindow::setPicture(QImage image)
{
    image_ = opaqueIn(image, format_);
    ++pictureNumber_;
}

void ShowWindow::setNotice(const QString& text)
{
    notice_ = text;
}

Scene ShowWindow::scene(double ratio) const
{
    QRect picture = deviceRect(picture_, ratio);
    if (image_.isNull())
        picture = QRect();
    // Only the top-left part that fits in the element; black beyond it.
    picture.setWidth(std::min(picture.width(), static_cast<int>(std::round(image_.width() * ratio))));
    picture.setHeight(std::min(picture.height(), static_cast<int>(std::round(image_.height() * ratio))));
    return {picture, deviceRect(mask_, ratio), pictureNumber_, notice_};
}

void ShowWindow::showChanges()
{
    const double ratio = devicePixelRatioF();
    const Scene next = scene(ratio);
    if (shownKnown_ && next == shown_)
        return;
    QBackingStore* store = backingStore();
    QWindow* window = windowHandle();
    // Until Qt has painted the window once, it paints it all on its own.
    if (!store || !window || !window->isExposed() || store->size() != size())
        return;
    FrameUpdate update =
        shownKnown_ ? frameUpdate(shown_, next, rect(), ratio) : FrameUpdate{{}, {}, QRegion(rect())};
    QRegion flushed = update.repaint;
    if (!update.offset.isNull()) {
        const QRect moved = update.scrolled.translated(update.offset) & update.scrolled;
        if (store->scroll(QRegion(moved.translated(-update.offset)), update.offset.x(), update.offset.y()))
            flushed += moved;
        else
            update.repaint += update.scrolled;
    }
    // Straight into the backing store: the widget's own repaint machinery
    // would cost more than painting a frame's strips.
    if (!update.repaint.isEmpty()) {
        store->beginPaint(update.repaint);
        QPainter painter(store->paintDevice());
        paintRegion(painter, update.repaint, next, ratio);
        painter.end();
        store->endPaint();
    }
    store->flush(flushed | update.repaint, window);
    shown_ = next;
    shownKnown_ = true;
}

QRectF ShowWindow::elementRect(const Element& element) const
{
    const double ratio = devicePixelRatioF();
    return logicalRect(deviceRect(element, ratio), ratio);
}

void ShowWindow::paintEvent(QPaintEvent* event)
{
    // Qt paints on its own when the window is shown or exposed. Painted
    // then, a scene other than the one last shown leaves the screen unknown.
    const double ratio = devicePixelRatioF();
    const Scene now = scene(ratio);
    if (now != shown_)
        shownKnown_ = false;
    QPainter painter(this);
    paintRegion(painter, event->region(), now, ratio);
}

void ShowWindow::paintRegion(QPainter& painter, const QRegion& region, const Scene& scene, double ratio)
{
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage*>(device)->format();
        if (format != format_) {
            format_ = format;
            image_ = opaqueIn(image_, format_);
        }
    }
    const QRectF picture = logicalRect(scene.picture, ratio);
    const QRectF mask = logicalRect(scene.mask, ratio);
    // One rectangle at a time, each its own clip: under a clip of several
    // rectangles Qt blends a large picture on its thread pool, which wakes
    // a dozen threads for every frame.
    for (const QRect& part : region) {
        painter.setClipRect(part);
        paintPart(painter, part, picture, mask);
    }
    Trace::instance().paint();
}

void ShowWindow::paintPart(QPainter& painter, const QRect& part, const QRectF& picture, const QRectF& mask)
{
    const QRectF drawn = picture & QRectF(part);
    // Black goes only where the picture does not cover: filling under it
    // first would write every pixel twice.
    for (const QRect& black : QRegion(part).subtracted(QRegion(innerRect(drawn))))
        painter.fillRect(black, Qt::black);
    if (!notice_.isEmpty()) {
        painter.setPen(kNoticeColour);
        painter.drawText(rect(), Qt::AlignCenter, notice_);
    }
    if (!drawn.isEmpty()) {
        // The picture is opaque: copied, not blended.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(drawn, image_, drawn.translated(-picture.topLeft()));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (mask.intersects(part))
        paintMask(painter, mask);
}

// Over the picture too: fitted to the screen, a picture leaves the
// background no more than a pixel's frame to move over.
void ShowWindow::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (!events_)
        return;
    events_->mouseMoved(static_cast<float>(at.x() * kTwipsPerPixel), static_cast<float>(at.y() * kTwipsPerPixel));
}

void ShowWindow::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (elementRect(mask_).contains(at))
        return;
    if (elementRect(picture_).contains(at) && events_)
        events_->pictureClicked();
}

void ShowWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys do nothing during a show.
    event->accept();
}

}  // namespace tavorine
