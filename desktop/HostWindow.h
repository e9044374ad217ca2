#pragma once

#include <QSize>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>
#include <xcb/xcb.h>

#include "desktop/ScenePainter.h"
#include "desktop/ShowSurface.h"
#include "desktop/XFrames.h"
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

    QSize deviceSize() const override { return frames_->size(); }
    double devicePixelRatio() const override { return ratio_; }
    // The host shows its window; the first frame draws into it. A window
    // too small for a picture with black around it, as MATE's preview is
    // at first, is given half a second to grow.
    void present() override;
    bool showChanges() override;
    void setEvents(StageEvents*) override {}
    int eventDescriptor() const override { return xcb_get_file_descriptor(connection_); }

    const XFrames& frames() const { return *frames_; }

private:
    HostWindow(xcb_connection_t* connection, xcb_window_t window, std::unique_ptr<XFrames> frames, bool viewable,
               std::function<void()> gone);

    void takeEvents();
    void handle(const xcb_generic_event_t& event);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    std::unique_ptr<XFrames> frames_;
    double ratio_;
    bool viewable_;
    std::function<void()> gone_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavorine
