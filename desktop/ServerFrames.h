#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>
#include <xcb/xcb.h>

#include "desktop/ChangedArea.h"
#include "desktop/XPixels.h"

namespace tavorine {

// Frames of an X window drawn by the X server itself: each picture is sent
// once, to a pixmap on the server, and a frame is a few requests that copy
// from it and fill black, so no pixels travel and none are painted here.
class ServerFrames {
public:
    ServerFrames(xcb_connection_t* connection, xcb_window_t window, const XPixelFormat& format);
    ~ServerFrames();
    ServerFrames(const ServerFrames&) = delete;
    ServerFrames& operator=(const ServerFrames&) = delete;

    // Draws `region` of the scene, in device pixels, one to one; the mask's
    // frame is `frameWidth` device pixels wide, over the picture only. False,
    // with nothing drawn, when the picture could not be sent.
    bool draw(const QRegion& region, const Scene& scene, const QImage& picture, int frameWidth);

private:
    bool send(const QImage& picture, int number);
    void fill(xcb_gcontext_t gc, const QRect& area);

    xcb_connection_t* connection_;
    xcb_window_t window_;
    XPixelFormat format_;
    xcb_gcontext_t copy_;
    xcb_gcontext_t black_;
    xcb_gcontext_t frame_;
    xcb_pixmap_t pixmap_ = 0;
    int pictureNumber_ = -1;
};

}  // namespace tavorine
