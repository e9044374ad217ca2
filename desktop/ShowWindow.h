#pragma once

#include <QBackingStore>
#include <QPointF>
#include <QSocketNotifier>
#include <QWindow>
#include <memory>

#include "desktop/ChangedArea.h"
#include "desktop/ScenePainter.h"
#include "desktop/XFrames.h"
#include "show/Stage.h"

namespace tavorine {

// The black full-screen main window. It shows the scene and routes the
// pointer: moves anywhere go to the show, a click on the picture outside
// the mask is the picture's. On X its frames are drawn as in any X window
// (XFrames), over a connection of its own; elsewhere Qt's backing store is
// painted and flushed.
//
// The elements may change at any time; the window shows the changes only
// when told to, once a display frame.
class ShowWindow : public QWindow {
public:
    explicit ShowWindow(ScenePainter& painter);
    ~ShowWindow() override;

    void setEvents(StageEvents* events) { events_ = events; }

    // Brings the screen up to date with the elements, drawing only what
    // changed since the last time.
    void showChanges();
    // Draws the whole window again, as when it is uncovered.
    void showAnew();
    double pixelRatio() const { return ratio_; }

    // A pointer move at `at`, in this window's logical coordinates: over it
    // or over a cover on another screen.
    void pointerMovedTo(const QPointF& at);

    // How the frames are drawn on X; null elsewhere, and until the window
    // is first shown.
    const XFrames* xFrames() const { return xFrames_.get(); }
    // Qt's backing store, where Qt's painting is used; null on X.
    QBackingStore* backingStore() const { return store_.get(); }

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseFrames();
    void openXFrames();
    void takeXErrors();
    QSize nativeSize() const;
    void showChangesInStore();

    ScenePainter& painter_;
    StageEvents* events_ = nullptr;
    // Asked for at every frame, and changed only by what comes with an
    // event to the window.
    bool exposed_ = false;
    double ratio_;
    bool framesChosen_ = false;
    xcb_connection_t* xConnection_ = nullptr;
    std::unique_ptr<QSocketNotifier> xErrors_;
    std::unique_ptr<XFrames> xFrames_;
    std::unique_ptr<QBackingStore> store_;
    Scene shown_;
    // Whether the backing store is known to show shown_ on screen.
    bool shownKnown_ = false;
    // The backing store's pixels last asked to lie in huge pages.
    const uchar* storeInHugePages_ = nullptr;
};

}  // namespace tavorine
