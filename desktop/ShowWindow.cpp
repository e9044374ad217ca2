#include "desktop/ShowWindow.h"

#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

#include "desktop/HugePages.h"
#include "desktop/ServerFrames.h"
#include "desktop/Trace.h"
#include "show/Twips.h"

namespace tavorine {

ShowWindow::ShowWindow(ScenePainter& painter) : painter_(painter)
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

void ShowWindow::showChanges()
{
    const double ratio = pixelRatio();
    const Scene next = painter_.scene(ratio);
    if (shownKnown_ && next == shown_)
        return;
    QBackingStore* store = backingStore();
    QWindow* window = windowHandle();
    // Until Qt has painted the window once, it paints it all on its own.
    if (!store || !window || !window->isExposed() || store->size() != size())
        return;
    if (drawnByServer(next, ratio)) {
        shown_ = next;
        return;
    }
    if (store->paintDevice()->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(store->paintDevice());
        if (image->constBits() != storeInHugePages_) {
            askForHugePages(*image);
            storeInHugePages_ = image->constBits();
        }
    }
    FrameUpdate update = shownKnown_ && !storeBehind_ ? frameUpdate(shown_, next, rect(), ratio)
                                                      : FrameUpdate{{}, {}, QRegion(rect())};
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
        painter_.paint(painter, update.repaint, next, rect(), ratio);
        painter.end();
        store->endPaint();
    }
    store->flush(flushed | update.repaint, window);
    shown_ = next;
    shownKnown_ = true;
    storeBehind_ = false;
}

double ShowWindow::pixelRatio() const
{
    const QWindow* window = windowHandle();
    return window ? window->devicePixelRatio() : devicePixelRatioF();
}

// At one device pixel to a logical one, on X, a frame without a notice is
// drawn by the X server from the picture it holds.
bool ShowWindow::drawnByServer(const Scene& next, double ratio)
{
    if (ratio != 1 || !shownKnown_ || !next.notice.isEmpty() || !shown_.notice.isEmpty())
        return false;
    const WId id = winId();
    if (id != serverWindow_) {
        serverWindow_ = id;
        serverFrames_ = ServerFrames::forWindow(*this);
        if (serverFrames_)
            windowHandle()->installEventFilter(this);
    }
    if (!serverFrames_)
        return false;
    const FrameUpdate update = frameUpdate(shown_, next, rect(), 1);
    // What a slide moves is copied anew from the picture.
    const QRegion region = update.offset.isNull() ? update.repaint : QRegion(update.scrolled);
    if (!serverFrames_->draw(region, next, painter_.image()))
        return false;
    storeBehind_ = true;
    Trace::instance().paint();
    return true;
}

// Qt answers an exposure from its backing store, which is behind while the
// X server draws the frames: it is made to paint the window anew first.
bool ShowWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && storeBehind_)
        update();
    return QWidget::eventFilter(watched, event);
}

void ShowWindow::paintEvent(QPaintEvent* event)
{
    // Qt paints on its own when the window is shown or exposed. Painted
    // then, a scene other than the one last shown leaves the screen unknown.
    const double ratio = pixelRatio();
    const Scene now = painter_.scene(ratio);
    if (now != shown_)
        shownKnown_ = false;
    QPainter painter(this);
    painter_.paint(painter, event->region(), now, rect(), ratio);
    if ((QRegion(rect()) - event->region()).isEmpty())
        storeBehind_ = false;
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
