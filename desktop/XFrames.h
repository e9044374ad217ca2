#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>
#include <memory>
#include <string>
#include <xcb/xcb.h>

#include "desktop/ChangedArea.h"
#include "desktop/ScenePainter.h"
#include "desktop/ServerFrames.h"
#include "desktop/XPixels.h"

namespace tavorine {

// Brings an X window up to date with the scene: the show's own window, a
// screen-saver host's window or the root window, whoever owns its input,
// over a connection to the X server that is the show's own. A
// frame is drawn by the X server from its copy of the picture; a frame it
// cannot draw (a notice, a fractional scale, a picture it refused) is
// painted here and sent, in the window's own pixels. Only what changed since
// the last frame, and what the window lost, is drawn.
class XFrames {
public:
    // How the last frame was drawn.
    enum class Drawn { Nothing, ByServer, Painted };

    // Null, with the reason in `problem`, when there is no such window or
    // its pixels are of a kind the show cannot draw.
    static std::unique_ptr<XFrames> open(xcb_connection_t* connection, xcb_window_t window, ScenePainter& painter,
                                         std::string& problem);
    ~XFrames();
    XFrames(const XFrames&) = delete;
    XFrames& operator=(const XFrames&) = delete;

    // The window's size in device pixels, as last told.
    QSize size() const { return size_; }
    void resize(QSize size);
    // The window lost these device pixels (it was covered or exposed).
    void damage(const QRect& device);

    // Draws what changed, at `ratio` device pixels to a logical one, and
    // sends it: the one write of a frame. Never waits for an answer.
    void showChanges(double ratio);

    xcb_connection_t* connection() const { return connection_; }

    Drawn lastDrawn() const { return lastDrawn_; }

private:
    XFrames(xcb_connection_t* connection, xcb_window_t window, const XPixelFormat& format, QSize size,
            ScenePainter& painter);

    bool drawnByServer(const Scene& next, double ratio);
    void paint(const Scene& next, double ratio);
    QRect logicalArea(double ratio) const;

    xcb_connection_t* connection_;
    xcb_window_t window_;
    XPixelFormat format_;
    QSize size_;
    ScenePainter& painter_;
    ServerFrames server_;
    xcb_gcontext_t put_;
    std::size_t requestBytes_;
    // Made only when a frame is painted here: what the window shows, where
    // `painted_` says it does.
    QImage image_;
    bool painted_ = false;
    QRegion damaged_;
    Bands bands_;
    Scene shown_;
    // Whether the window is known to show shown_.
    bool shownKnown_ = false;
    Drawn lastDrawn_ = Drawn::Nothing;
};

}  // namespace tavorine
