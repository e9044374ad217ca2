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

ShowWindow::ShowWindow(ScenePainter& painter) : painter_(painter), ratio_(devicePixelRatio())
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    setTitle(QStringLiteral("Tavorine"));
}

ShowWindow::~ShowWindow()
{
    xErrors_.reset();
    xFrames_.reset();
    if (xConnection_)
        xcb_disconnect(xConnection_);
}

// Once there is a native window: on X it is drawn into as any X window is;
// a window whose pixels the show cannot draw itself is Qt's to paint.
void ShowWindow::chooseFrames()
{
    if (framesChosen_)
        return;
    framesChosen_ = true;
    if (qtXConnection())
        openXFrames();
    if (!xFrames_)
        store_ = std::make_unique<QBackingStore>(this);
}

// On the display DISPLAY names, as Qt's connection is: a window Qt made on
// another one is not found there, and is Qt's to paint.
void ShowWindow::openXFrames()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::string problem;
    if (!xcb_connection_has_error(connection))
        xFrames_ = XFrames::open(connection, static_cast<xcb_window_t>(winId()), painter_, problem);
    if (!xFrames_) {
        xcb_disconnect(connection);
        return;
    }
    xConnection_ = connection;
    xErrors_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    QObject::connect(xErrors_.get(), &QSocketNotifier::activated, this, [this] { takeXErrors(); });
}

// Nothing comes on the connection but errors, which only a window already
// gone makes, and answers the frames ask for now and then: they are read
// only so as not to pile up.
void ShowWindow::takeXErrors()
{
    while (const auto error = xOwned(xcb_poll_for_event(xConnection_))) {
    }
    if (xcb_connection_has_error(xConnection_))
        xErrors_->setEnabled(false);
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
    if (!exposed_)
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

// Qt tells the window of its new state before the event, and its handling
// may change it again.
bool ShowWindow::event(QEvent* event)
{
    exposed_ = isExposed();
    ratio_ = devicePixelRatio();
    const bool handled = QWindow::event(event);
    exposed_ = isExposed();
    ratio_ = devicePixelRatio();
    return handled;
}

void ShowWindow::exposeEvent(QExposeEvent*)
{
    if (exposed_)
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
