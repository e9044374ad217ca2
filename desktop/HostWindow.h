#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <xcb/xcb.h>

#include "desktop/ChangedArea.h"
#include "desktop/ScenePainter.h"
#include "desktop/ShowSurface.h"
#include "startup/ShowTarget.h"

namespace tavorine {

// An X window a screen-saver host made for the show, or the root window.
// The show draws into it at whatever size it has, over a connection to the
// X server of its own, and follows it as it is resized, covered and
// uncovered. The host owns the input: nothing here reads it.
class HostWindow : public ShowSurface {
public:
    // Null, with the reason in `problem`, when there is no such window or
    // its pixels are of a kind the show cannot draw. `gone` is called once
    // the host has destroyed the window.
    static std::unique_ptr<HostWindow> open(const ShowTarget& target, ScenePainter& painter,
                                            std::function<void()> gone, std::string& problem);
    ~HostWindow() override;

    QSize deviceSize() const override { return size_; }
    double devicePixelRatio() const override { return ratio_; }
    // The host shows its window; the first frame draws into it. A window
    // too small for a picture with black around it, as MATE's preview is
    // at first, is given half a second to grow.
    void present() override;
    void showChanges() override;
    void setEvents(StageEvents*) override {}

private:
    struct Opened;
    HostWindow(const Opened& opened, ScenePainter& painter, std::function<void()> gone);

    void takeEvents();
    void handle(const xcb_generic_event_t& event);
    void damage(int x, int y, int width, int height);
    void resize(QSize size);
    QRect logicalArea() const;
    bool scroll(const FrameUpdate& update);
    void send(const QRect& device);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    std::uint8_t depth_;
    xcb_gcontext_t gc_;
    std::size_t requestBytes_;
    double ratio_;
    QSize size_;
    ScenePainter& painter_;
    std::function<void()> gone_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QImage frame_;
    // Logical pixels the host's window lost since the last frame.
    QRegion damaged_;
    bool viewable_;
    Scene shown_;
    // Whether the window is known to show shown_.
    bool shownKnown_ = false;
};

}  // namespace tavorine
