#include "desktop/ShowWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "desktop/Trace.h"
#include "show/Twips.h"

namespace tavorine {

namespace {

const QColor kMaskFrame(0x30, 0x30, 0x30);
const QColor kNoticeColour(0x80, 0x80, 0x80);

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
    image_ = std::move(image);
}

void ShowWindow::setNotice(const QString& text)
{
    notice_ = text;
    update();
}

QRectF ShowWindow::elementRect(const Element& element) const
{
    if (!element.visible() || element.width() <= 0 || element.height() <= 0)
        return {};
    const double ratio = devicePixelRatioF();
    const auto device = [ratio](float twips) { return std::round(twips / kTwipsPerPixel * ratio); };
    const double left = device(element.left());
    const double top = device(element.top());
    const double right = device(element.left() + element.width());
    const double bottom = device(element.top() + element.height());
    return QRectF(left / ratio, top / ratio, (right - left) / ratio, (bottom - top) / ratio);
}

void ShowWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF shown = shownPicture();
    // Black goes only where the picture does not cover: filling under it
    // first would write every pixel twice.
    for (const QRect& part : event->region().subtracted(QRegion(shown.toRect())))
        painter.fillRect(part, Qt::black);
    if (!notice_.isEmpty()) {
        painter.setPen(kNoticeColour);
        painter.drawText(rect(), Qt::AlignCenter, notice_);
    }
    if (!shown.isEmpty()) {
        painter.setClipRegion(event->region());
        painter.drawImage(shown, image_, QRectF(QPointF(0, 0), shown.size()));
        painter.setClipping(false);
    }
    paintMask(painter);
    Trace::instance().paint();
}

QRectF ShowWindow::shownPicture() const
{
    const QRectF element = elementRect(picture_);
    if (element.isEmpty() || image_.isNull())
        return {};
    // Only the top-left part that fits in the element; black beyond it.
    return QRectF(element.topLeft(), QSizeF(std::min<double>(element.width(), image_.width()),
                                            std::min<double>(element.height(), image_.height())));
}

void ShowWindow::paintMask(QPainter& painter)
{
    const QRectF box = elementRect(mask_);
    if (box.isEmpty())
        return;
    painter.fillRect(box, Qt::black);
    if (box.width() >= 3 && box.height() >= 3) {
        painter.setPen(kMaskFrame);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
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
