#pragma once

#include <QPointF>
#include <QWidget>
#include <memory>

#include "desktop/ChangedArea.h"
#include "desktop/ScenePainter.h"
#include "desktop/ServerFrames.h"
#include "show/Stage.h"

namespace tavorine {

// The black full-screen main window. It has the scene painted into it and
// routes the pointer: moves anywhere go to the show, a click on the picture
// outside the mask is the picture's.
//
// The elements may change at any time; the window shows the changes only
// when told to, once a display frame.
class ShowWindow : public QWidget {
public:
    explicit ShowWindow(ScenePainter& painter);

    void setEvents(StageEvents* events) { events_ = events; }

    // Brings the screen up to date with the elements, painting only what
    // changed since the last time.
    void showChanges();
    // Read from the native window once there is one: the widget's own
    // looks for its screen at every call, and this is asked at every pass.
    double pixelRatio() const;

    // A pointer move at `at`, in this window's logical coordinates: over it
    // or over a cover on another screen.
    void pointerMovedTo(const QPointF& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool drawnByServer(const Scene& next, double ratio);

    ScenePainter& painter_;
    StageEvents* events_ = nullptr;
    Scene shown_;
    // Whether the screen is known to show shown_.
    bool shownKnown_ = false;
    // The backing store's pixels last asked to lie in huge pages.
    const uchar* storeInHugePages_ = nullptr;
    // The X server's frames for the native window serverWindow_, when it
    // can draw them; while it does, the backing store is behind the screen.
    std::unique_ptr<ServerFrames> serverFrames_;
    WId serverWindow_ = 0;
    bool storeBehind_ = false;
};

}  // namespace tavorine
