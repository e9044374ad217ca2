#include "desktop/ShowWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>
#include <string>

#include "desktop/HugePages.h"
#include "desktop/Trace.h"
#include "desktop/XPixels.h"
#include "show/Twips.h"

namespace tavorine {

ShowWindow::ShowWindow(ScenePainter& painter) : painter_(painter)
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    setTitle(QStringLiteral("Tavorine"));
}

// The X drawing holds the X server's resources on Qt's connection, which
// must still be there: before the native window goes.
ShowWindow::~ShowWindow()
{
    xFrames_.reset();
}

// Once there is a native window: on X it is drawn into as any X window is;
// a window whose pixels the show cannot draw itself is Qt's to paint.
void ShowWindow::chooseFrames()
{
    if (framesChosen_)
        return;
    framesChosen_ = true;
    if (xcb_connection_t* connection = qtXConnection()) {
        std::string problem;
        xFrames_ = XFrames::open(connection, static_cast<xcb_window_t>(winId()), painter_, problem);
    }
    if (!xFrames_)
        store_ = std::make_unique<QBackingStore>(this);
}

QSize ShowWindow::nativeSize() const
{
    xcb_connection_t* connection = qtXConnection();
    const auto geometry = xOwned(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(winId())), nullptr));
    return geometry ? QSize(geometry->width, geometry->height) : QSize();
}

void ShowWindow::showChanges()
{
    if (!isExposed())
        return;
    chooseFrames();
    if (xFrames_)
        xFrames_->showChanges(pixelRatio());
    else
        showChangesInStore();
}

void ShowWindow::showAnew()
{
    if (xFrames_)
        xFrames_->damage(QRect(QPoint(0, 0), xFrames_->size()));
    shownKnown_ = false;
    showChanges();
}

void ShowWindow::showChangesInStore()
{
    const double ratio = pixelRatio();
    const Scene next = painter_.scene(ratio);
    if (shownKnown_ && next == shown_)
        return;
    if (store_->size() != size()) {
        store_->resize(size());
        shownKnown_ = false;
    }
    const QRect area(QPoint(0, 0), size());
    FrameUpdate update = shownKnown_ ? frameUpdate(shown_, next, area, ratio) : FrameUpdate{{}, {}, QRegion(area)};
    QRegion flushed = update.repaint;
    if (!update.offset.isNull()) {
        const QRect moved = update.scrolled.translated(update.offset) & update.scrolled;
        if (store_->scroll(QRegion(moved.translated(-update.offset)), update.offset.x(), update.offset.y()))
            flushed += moved;
        else
            update.repaint += update.scrolled;
    }
    if (!update.repaint.isEmpty()) {
        store_->beginPaint(update.repaint);
        QPaintDevice* device = store_->paintDevice();
        if (device->devType() == QInternal::Image) {
            const auto* image = static_cast<const QImage*>(device);
            if (image->constBits() != storeInHugePages_) {
                askForHugePages(*image);
                storeInHugePages_ = image->constBits();
            }
        }
        QPainter painter(device);
        painter_.paint(painter, update.repaint, next, area, ratio);
        painter.end();
        store_->endPaint();
    }
    store_->flush(flushed | update.repaint);
    shown_ = next;
    shownKnown_ = true;
}

void ShowWindow::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        showAnew();
}

void ShowWindow::resizeEvent(QResizeEvent*)
{
    if (xFrames_)
        xFrames_->resize(nativeSize());
    shownKnown_ = false;
}

void ShowWindow::pointerMovedTo(const QPointF& at)
{
    if (!events_)
        return;
    events_->mouseMoved(static_cast<float>(at.x() * kTwipsPerPixel), static_cast<float>(at.y() * kTwipsPerPixel));
    const QPointF device = at * pixelRatio();
    Trace::instance().pointer(std::lround(device.x()), std::lround(device.y()), events_->stopRequested());
}

// Over the picture too: fitted to the screen, a picture leaves the
// background no more than a pixel's frame to move over.
void ShowWindow::mouseMoveEvent(QMouseEvent* event)
{
    pointerMovedTo(event->position());
}

void ShowWindow::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    const double ratio = pixelRatio();
    const bool overMask = painter_.elementRect(painter_.mask(), ratio).contains(at);
    const bool overPicture = !overMask && painter_.elementRect(painter_.picture(), ratio).contains(at);
    if (overPicture && events_)
        events_->pictureClicked();
    Trace::instance().click(std::lround(at.x() * ratio), std::lround(at.y() * ratio),
                            overMask ? "mask" : overPicture ? "picture" : "background",
                            events_ && events_->stopRequested());
}

void ShowWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys do nothing during a show.
    event->accept();
    Trace::instance().key(events_ && events_->stopRequested());
}

}  // namespace tavorine
